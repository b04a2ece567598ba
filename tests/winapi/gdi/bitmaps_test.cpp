// The layer's GDI bitmaps: DIB sections in both row orders and with bit-field masks, device
// bitmaps of 1 and 32 bits, reading them back with GetDIBits and GetObjectW, and the rules of
// memory device contexts (one context per bitmap, no deleting while selected, stale handles).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "windows.h"

namespace {

BITMAPINFO header(int width, int height, DWORD compression = BI_RGB, WORD bits = 32) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = bits;
  info.bmiHeader.biCompression = compression;
  return info;
}

// Reads all rows top-down through a memory DC.
std::vector<uint32_t> read_top_down(HBITMAP b, int width, int height) {
  std::vector<uint32_t> px(size_t(width) * height, 0xCCCCCCCC);
  BITMAPINFO info = header(width, -height);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDIBits(dc, b, 0, UINT(height), px.data(), &info, DIB_RGB_COLORS), height);
  DeleteDC(dc);
  return px;
}

TEST(GdiBitmaps, SectionRowOrderFollowsTheHeightSign) {
  for (int sign : {-1, 1}) {
    SCOPED_TRACE(sign);
    BITMAPINFO info = header(2, 2 * sign);
    void* bits = nullptr;
    HBITMAP b = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(b, nullptr);
    uint32_t memory[4] = {1, 2, 3, 4};  // first memory row: top when -1, bottom when +1
    std::memcpy(bits, memory, sizeof memory);
    std::vector<uint32_t> top_first = sign < 0 ? std::vector<uint32_t>{1, 2, 3, 4} : std::vector<uint32_t>{3, 4, 1, 2};
    EXPECT_EQ(read_top_down(b, 2, 2), top_first);
    EXPECT_TRUE(DeleteObject(b));
  }
}

// Small sections come from the heap, large ones (a window frame's size) from mapped pages,
// kept for the next section of their size once freed: all start zeroed, the second of a size
// too, are writable to the last byte, and go away cleanly. Those of nearly a huge page or more
// (700: a little short of one, 725: a little over, not a whole number of pages) start on a
// huge-page boundary.
TEST(GdiBitmaps, SectionsOfEverySizeStartZeroed) {
  constexpr uintptr_t huge_page = uintptr_t(2) << 20;
  for (int side : {1, 64, 700, 725, 1100})
    for (int round : {1, 2}) {
      SCOPED_TRACE(testing::Message() << side << " round " << round);
      BITMAPINFO info = header(side, -side);
      void* bits = nullptr;
      HBITMAP b = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
      ASSERT_NE(b, nullptr);
      auto* words = static_cast<uint32_t*>(bits);
      size_t count = size_t(side) * side;
      if (count * 4 >= huge_page / 8 * 7) EXPECT_EQ(reinterpret_cast<uintptr_t>(bits) % huge_page, 0u);
      EXPECT_EQ(std::count(words, words + count, 0u), ptrdiff_t(count));
      std::fill(words, words + count, 0xFF00FF00u);
      EXPECT_EQ(read_top_down(b, side, side).back(), 0xFF00FF00u);
      EXPECT_TRUE(DeleteObject(b));
    }
}

TEST(GdiBitmaps, BottomUpTargetCountsScanLinesFromTheBottom) {
  uint32_t words[6] = {1, 2, 3, 4, 5, 6};  // 2 x 3, top row first
  HBITMAP b = CreateBitmap(2, 3, 1, 32, words);
  BITMAPINFO info = header(2, 3);
  uint32_t out[2] = {};
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDIBits(dc, b, 0, 1, out, &info, DIB_RGB_COLORS), 1);
  EXPECT_EQ(out[0], 5u);
  EXPECT_EQ(GetDIBits(dc, b, 2, 5, out, &info, DIB_RGB_COLORS), 1);
  EXPECT_EQ(out[1], 2u);
  EXPECT_EQ(GetDIBits(dc, b, 3, 1, out, &info, DIB_RGB_COLORS), 0);
  DeleteDC(dc);
  DeleteObject(b);
}

TEST(GdiBitmaps, VersionFiveHeaderWithBitFields) {
  BITMAPV5HEADER v5{};
  v5.bV5Size = sizeof v5;
  v5.bV5Width = 4;
  v5.bV5Height = -4;
  v5.bV5Planes = 1;
  v5.bV5BitCount = 32;
  v5.bV5Compression = BI_BITFIELDS;
  v5.bV5RedMask = 0x00FF0000;
  v5.bV5GreenMask = 0x0000FF00;
  v5.bV5BlueMask = 0x000000FF;
  v5.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  HBITMAP b = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&v5), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(bits, nullptr);
  DeleteObject(b);
  v5.bV5RedMask = 0x000000FF;  // another layout is refused
  EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&v5), DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
}

TEST(GdiBitmaps, RefusedSections) {
  struct {
    const char* name;
    BITMAPINFO info;
  } cases[] = {
      {"zero width", header(0, 4)},
      {"zero height", header(4, 0)},
      {"24 bits", header(4, 4, BI_RGB, 24)},
      {"enormous", header(1 << 16, 1 << 16)},
      {"most negative height", header(4, INT32_MIN)},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    void* bits = &c;
    SetLastError(0);
    EXPECT_EQ(CreateDIBSection(nullptr, &c.info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  }
}

TEST(GdiBitmaps, MonochromeBitmapsReadAsBlackAndWhite) {
  // 3 x 2, rows padded to 16 bits: 101 / 010.
  uint8_t bits[4] = {0xA0, 0x00, 0x40, 0x00};
  HBITMAP b = CreateBitmap(3, 2, 1, 1, bits);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(read_top_down(b, 3, 2), (std::vector<uint32_t>{0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF, 0}));
  BITMAP info{};
  ASSERT_EQ(GetObjectW(b, sizeof info, &info), int(sizeof info));
  EXPECT_EQ(info.bmWidthBytes, 2);
  EXPECT_EQ(info.bmBitsPixel, 1);
  EXPECT_EQ(info.bmBits, nullptr);
  DeleteObject(b);
}

TEST(GdiBitmaps, HeaderOnlyQuery) {
  HBITMAP b = CreateBitmap(5, 7, 1, 32, nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_NE(GetDIBits(dc, b, 0, 0, nullptr, &info, DIB_RGB_COLORS), 0);
  EXPECT_EQ(info.bmiHeader.biWidth, 5);
  EXPECT_EQ(info.bmiHeader.biHeight, 7);
  EXPECT_EQ(info.bmiHeader.biBitCount, 32);
  EXPECT_EQ(info.bmiHeader.biSizeImage, 5u * 7 * 4);
  EXPECT_EQ(GetObjectW(b, 0, nullptr), int(sizeof(BITMAP)));
  EXPECT_EQ(GetObjectW(b, 4, &info), 0);
  DeleteDC(dc);
  DeleteObject(b);
}

TEST(GdiBitmaps, SelectionRules) {
  HBITMAP b = CreateBitmap(1, 1, 1, 32, nullptr);
  HDC one = CreateCompatibleDC(nullptr);
  HDC two = CreateCompatibleDC(one);
  HGDIOBJ stock = SelectObject(one, b);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(SelectObject(two, b), nullptr);  // already in another context
  EXPECT_FALSE(DeleteObject(b));             // still selected
  EXPECT_EQ(SelectObject(one, stock), HGDIOBJ(b));
  EXPECT_NE(SelectObject(two, b), nullptr);
  EXPECT_TRUE(DeleteDC(two));  // releases the selection
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_TRUE(DeleteDC(one));
}

TEST(GdiBitmaps, StaleAndMadeUpHandlesAreRefused) {
  HBITMAP b = CreateBitmap(1, 1, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_FALSE(DeleteObject(b));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_EQ(SelectObject(dc, b), nullptr);
  BITMAP info;
  EXPECT_EQ(GetObjectW(b, sizeof info, &info), 0);
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(dc)));  // a context is not an object
  EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(0x1234)));
  EXPECT_EQ(CreateCompatibleDC(reinterpret_cast<HDC>(0x1234)), nullptr);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
}

}  // namespace
