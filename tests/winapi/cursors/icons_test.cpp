/*
 * Checks where cursors and icons come from and how they look: system shapes, the program's own
 * resources, and icons built from bitmaps. Built icons go through CreateIconIndirect and are then
 * read back with icon_pixels::read or drawn into an icon_pixels::target with DrawIconEx. Loaded
 * cursors are shared and survive DestroyCursor, while built ones are gone after it, and the tests
 * pin down both. The last test changes the screen resolution for the whole process and sets it
 * back to 96.
 */
#include <gtest/gtest.h>

#include "winapi/cursors/icon_pixels.h"
#include "winapi_testing.h"
#include "windows.h"

namespace {

TEST(SystemCursors, EveryShapeComesFromTheThemeAndIsShared) {
  const int ids[] = {32512, 32513, 32514, 32515, 32516, 32642, 32643,
                     32644, 32645, 32646, 32648, 32649, 32650, 32651};
  for (int id : ids) {
    SCOPED_TRACE(id);
    HCURSOR c = LoadCursorW(nullptr, MAKEINTRESOURCEW(id));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(id)), c);
    EXPECT_TRUE(DestroyCursor(c)) << "destroying a shared cursor succeeds";
    // Reading only after DestroyCursor is what shows that the shared cursor is still usable.
    icon_pixels::read_icon r = icon_pixels::read(c);
    ASSERT_TRUE(r.ok) << "and leaves it alive";
    EXPECT_EQ(r.bits, 32);
    EXPECT_GE(r.width, 16);
    EXPECT_LT(r.hot_x, r.width);
  }
}

TEST(SystemCursors, TheArrowPointsWithItsTip) {
  icon_pixels::read_icon r = icon_pixels::read(LoadCursorW(nullptr, IDC_ARROW));
  ASSERT_TRUE(r.ok);
  EXPECT_LT(r.hot_x, r.width / 2);
  EXPECT_LT(r.hot_y, r.height / 2);
  bool tip = false;
  // The tip may be smoothed, so one fully opaque pixel in the 3 x 3 block starting at the hot spot
  // is enough.
  for (int y = r.hot_y; y < r.hot_y + 3; ++y)
    for (int x = r.hot_x; x < r.hot_x + 3; ++x) tip |= (r.at(x, y) >> 24) == 255;
  EXPECT_TRUE(tip) << "the hot spot is at the arrow's tip";
  int opaque = 0;
  for (uint32_t p : r.argb) opaque += (p >> 24) == 255;
  EXPECT_GT(opaque, 20);
}

TEST(SystemCursors, ProgramResourcesAndUnknownNames) {
  HMODULE program = GetModuleHandleW(nullptr);
  ASSERT_NE(program, nullptr);
  EXPECT_NE(LoadCursorW(program, u"DRAG-COPY"), nullptr);
  EXPECT_NE(LoadCursorW(program, u"DRAG-MOVE"), nullptr);
  EXPECT_EQ(LoadCursorW(program, u"drag-copy"), LoadCursorW(program, u"DRAG-COPY")) << "names ignore letter case";
  EXPECT_NE(LoadCursorW(program, u"DRAG-COPY"), LoadCursorW(program, u"DRAG-MOVE"));
  // Two rows pair a name that exists with the wrong module, so a lookup that fell back from one
  // source to the other would be caught.
  struct {
    const char* name;
    HINSTANCE module;
    LPCWSTR cursor;
  } missing[] = {
      {"unknown resource", program, u"NOPE"},
      {"system cursor asked of the program", program, IDC_ARROW},
      {"resource asked of the system", nullptr, u"DRAG-COPY"},
      {"unknown system number", nullptr, MAKEINTRESOURCEW(1)},
  };
  for (auto& m : missing) {
    SetLastError(0);
    EXPECT_EQ(LoadCursorW(m.module, m.cursor), nullptr) << m.name;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND)) << m.name;
  }
}

// A 4 x 2 colour section and an empty mask.
struct icon_bitmaps {
  icon_pixels::target colour{4, 2, 0};
  HBITMAP mask = CreateBitmap(4, 2, 1, 1, nullptr);
  ~icon_bitmaps() { DeleteObject(mask); }
};

TEST(IconsFromBitmaps, RoundTripThroughGetIconInfo) {
  icon_bitmaps b;
  // Words such as 0x80FF0000 have a colour larger than their alpha, which premultiplied pixels
  // cannot have, so an exact match shows that the colours stay straight.
  const uint32_t words[8] = {0xFFFF0000, 0x80FF0000, 0x00000000, 0xFF00FF00,
                             0xFF0000FF, 0x40102030, 0xFFFFFFFF, 0x01010101};
  std::copy(words, words + 8, b.colour.bits);
  ICONINFO info{FALSE, 3, 1, b.mask, b.colour.section};
  HICON icon = CreateIconIndirect(&info);
  ASSERT_NE(icon, nullptr);
  icon_pixels::read_icon r = icon_pixels::read(icon);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.hot_x, 3);
  EXPECT_EQ(r.hot_y, 1);
  EXPECT_EQ(r.argb, std::vector<uint32_t>(words, words + 8));
  EXPECT_TRUE(DestroyCursor(icon));
  SetLastError(0);
  EXPECT_FALSE(DestroyCursor(icon)) << "a destroyed handle is gone";
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_CURSOR_HANDLE));
  EXPECT_FALSE(GetIconInfo(icon, &info));
}

TEST(IconsFromBitmaps, WithoutAlphaTheMaskDecides) {
  icon_bitmaps b;
  // Alpha is 0 in every word, so the picture has no alpha of its own: a set mask bit gives 0 and a
  // clear one gives the colour made opaque, 0xFF123456.
  for (int i = 0; i < 8; ++i) b.colour.bits[i] = 0x00123456;
  // The highest bit is the leftmost pixel, so 0x80 marks x = 0 in the first row and 0x40 marks x =
  // 1 in the second.
  const uint8_t mask_rows[4] = {0x80, 0, 0x40, 0};  // rows padded to 16 bits: (0,0) and (1,1) set
  HBITMAP mask = CreateBitmap(4, 2, 1, 1, mask_rows);
  ICONINFO info{TRUE, 0, 0, mask, b.colour.section};
  HICON icon = CreateIconIndirect(&info);
  icon_pixels::read_icon r = icon_pixels::read(icon);
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.is_icon);
  EXPECT_EQ(r.hot_x, 2) << "icons point with their centre";
  EXPECT_EQ(r.at(0, 0), 0u);
  EXPECT_EQ(r.at(1, 1), 0u);
  EXPECT_EQ(r.at(1, 0), 0xFF123456u);
  DestroyIcon(icon);
  DeleteObject(mask);
}

TEST(IconsFromBitmaps, DrawIconExModes) {
  icon_bitmaps b;
  // Column 0 of both rows is transparent and the other three columns are half red.
  for (int i = 0; i < 8; ++i) b.colour.bits[i] = i % 4 == 0 ? 0u : 0x80FF0000;  // half-transparent red
  ICONINFO info{FALSE, 0, 0, b.mask, b.colour.section};
  HICON icon = CreateIconIndirect(&info);
  // Over white, alpha 0x80 leaves 255 - 128 = 127 (0x7F) of green and blue, and red adds up to
  // 255. At double width, target columns 0 and 1 both come from the transparent source column 0,
  // so white stays.
  struct {
    const char* name;
    UINT flags;
    int width;
    uint32_t at_1_0, at_0_0;
  } cases[] = {
      {"normal blends over white", DI_NORMAL, 0, 0xFFFF7F7F, 0xFFFFFFFF},
      {"image copies the words", DI_IMAGE, 0, 0x80FF0000, 0x00000000},
      {"mask is black where opaque", DI_MASK, 0, 0xFF000000, 0xFFFFFFFF},
      {"scaled twice as wide", DI_NORMAL, 8, 0xFFFFFFFF, 0xFFFFFFFF},
  };
  for (auto& c : cases) {
    icon_pixels::target t(8, 4, 0xFFFFFFFF);
    // A width and height of 0 without DI_DEFAULTSIZE mean the icon's own size, here 4 x 2.
    ASSERT_TRUE(DrawIconEx(t.dc, 0, 0, icon, c.width, c.width ? 4 : 0, 0, nullptr, c.flags)) << c.name;
    EXPECT_EQ(t.at(1, 0), c.at_1_0) << c.name;
    EXPECT_EQ(t.at(0, 0), c.at_0_0) << c.name;
  }
  icon_pixels::target t(8, 4, 0);
  // Icon column 2 lands on x = 0, and only the icon's first row fits, at y = 3. Red there becomes
  // 255 * 128 / 255 = 0x80.
  EXPECT_TRUE(DrawIconEx(t.dc, -2, 3, icon, 0, 0, 0, nullptr, DI_NORMAL)) << "clipped at the edges";
  EXPECT_EQ(t.at(0, 3), 0x80800000u) << "premultiplied over transparent";
  EXPECT_FALSE(DrawIconEx(GetDC(nullptr), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL)) << "the screen has no pixels";
  DestroyIcon(icon);
}

TEST(SystemMetrics, IconSizesFollowTheResolution) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 16);
  EXPECT_EQ(GetSystemMetrics(SM_CXCURSOR), 32);
  // Twice 96 doubles the small icon from 16 to 32. The setting outlives the test, so it must be
  // put back; EXPECT_EQ does not stop on failure, so the reset below is still reached.
  winapi_testing::set_screen_dpi(192, 192);
  EXPECT_EQ(GetSystemMetrics(SM_CYSMICON), 32);
  winapi_testing::set_screen_dpi(96, 96);
  EXPECT_EQ(GetSystemMetrics(12345), 0);
}

}  // namespace
