// A premultiplied 32-bit bitmap over test memory with its graphics, read back by pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gdiplus.h"

struct GdiplusCanvas {
  static constexpr int size = 20;
  std::vector<uint32_t> pixels = std::vector<uint32_t>(size * size, 0);
  GpBitmap* bitmap = nullptr;
  GpGraphics* g = nullptr;

  GdiplusCanvas() {
    EXPECT_EQ(GdipCreateBitmapFromScan0(size, size, size * 4, Gdiplus::PixelFormat32bppPARGB,
                                        reinterpret_cast<BYTE*>(pixels.data()), &bitmap),
              Gdiplus::Ok);
    EXPECT_EQ(GdipGetImageGraphicsContext(bitmap, &g), Gdiplus::Ok);
  }
  ~GdiplusCanvas() {
    GdipDeleteGraphics(g);
    GdipDisposeImage(bitmap);
  }
  uint32_t at(int x, int y) {
    // Drawing reaches the memory at once; a lock makes sure of it as a caller would.
    Gdiplus::BitmapData data;
    EXPECT_EQ(GdipBitmapLockBits(bitmap, nullptr, Gdiplus::ImageLockModeRead, Gdiplus::PixelFormat32bppPARGB, &data),
              Gdiplus::Ok);
    GdipBitmapUnlockBits(bitmap, &data);
    return pixels[size_t(y) * size + x];
  }
  // Fills with a solid brush of the colour.
  void fill_rect(ARGB color, int x, int y, int w, int h) {
    GpSolidFill* brush = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(color, &brush), Gdiplus::Ok);
    EXPECT_EQ(GdipFillRectangleI(g, brush, x, y, w, h), Gdiplus::Ok);
    GdipDeleteBrush(brush);
  }
};

// Channels within `tolerance` of each other.
inline bool near_color(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}
