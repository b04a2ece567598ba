// Reading icons and 32-bit drawing targets back in the layer's tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "windows.h"

namespace icon_pixels {

// The other fields mean something only when ok is true; at() does not check its coordinates, so
// test ok first.
struct read_icon {
  bool ok = false;
  bool is_icon = false;
  int width = 0, height = 0, hot_x = 0, hot_y = 0, bits = 0;
  std::vector<uint32_t> argb;
  uint32_t at(int x, int y) const { return argb[size_t(y) * width + x]; }
};

// The colour bitmap GetIconInfo gives, read back through GetDIBits.
inline read_icon read(HICON icon) {
  read_icon r;
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return r;
  BITMAP bm{};
  GetObjectW(info.hbmColor, sizeof bm, &bm);
  r.width = bm.bmWidth, r.height = bm.bmHeight, r.bits = bm.bmBitsPixel;
  r.hot_x = int(info.xHotspot), r.hot_y = int(info.yHotspot), r.is_icon = info.fIcon != 0;
  BITMAPINFO bi{};
  // The negative height asks for rows top first, which is the order at() expects.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), r.width, -r.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  r.argb.resize(size_t(r.width) * r.height);
  HDC screen = GetDC(nullptr);
  // GetDIBits returns the number of rows copied, so a partial read counts as a failure.
  r.ok = GetDIBits(screen, info.hbmColor, 0, UINT(r.height), r.argb.data(), &bi, DIB_RGB_COLORS) == r.height;
  ReleaseDC(nullptr, screen);
  // GetIconInfo hands out bitmaps that the caller owns, so both are deleted here.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return r;
}

// A top-down 32-bit DIB section selected into a memory DC, filled with one word.
struct target {
  int width, height;
  // Points into the section's own memory, so it is valid only until the section is deleted.
  uint32_t* bits = nullptr;
  HBITMAP section = nullptr;
  HDC dc = nullptr;
  HGDIOBJ previous = nullptr;

  target(int w, int h, uint32_t fill) : width(w), height(h) {
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* memory = nullptr;
    section = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &memory, nullptr, 0);
    bits = static_cast<uint32_t*>(memory);
    for (int i = 0; i < w * h; ++i) bits[i] = fill;
    dc = CreateCompatibleDC(nullptr);
    previous = SelectObject(dc, section);
  }
  ~target() {
    // A bitmap cannot be deleted while it is selected into a DC, so the previous one goes back
    // first.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(section);
  }
  uint32_t at(int x, int y) const { return bits[y * width + x]; }
};

}  // namespace icon_pixels
