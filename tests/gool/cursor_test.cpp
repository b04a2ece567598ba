/*
 * Checks cursors from three sources: the stock table, encoded bytes and a bitmap, as well as the
 * way back from the arrow cursor to a bitmap. Results are read back from the system handle with
 * icon_pixels and compared by hot spot and pixel. Bitmaps hold premultiplied colour while the
 * pixels read from a cursor are straight, so comparisons between them convert one side.
 */
#include "gool/cursor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "gool/bitmap.h"
#include "gool/premultiply.h"
#include "winapi/cursors/cursor_fixtures.h"
#include "winapi/cursors/icon_pixels.h"
#include "support/temp_folder.h"
#include "windows.h"

namespace {

using gool::cursor;

// Runs the external convert program and collects the PNG from its output. If the program cannot
// run, the result is empty, which callers must check. The colour stands in single quotes for the
// shell, so it may contain brackets but no single quote.
std::vector<uint8_t> png_of(const char* colour, int width, int height) {
  std::string command = "/usr/bin/convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                        " 'xc:" + colour + "' png:- 2>/dev/null";
  std::vector<uint8_t> out;
  if (FILE* p = popen(command.c_str(), "r")) {
    // The character is kept as an int so that the byte 0xFF is not mistaken for EOF.
    for (int c; (c = fgetc(p)) != EOF;) out.push_back(uint8_t(c));
    pclose(p);
  }
  return out;
}

// Files in the temporary folder, which the test points into a folder of its own: the shared
// one also holds the files of other tests running at the same time.
size_t temp_files() {
  char folder[MAX_PATH];
  DWORD length = GetTempPathA(MAX_PATH, folder);
  // GetTempPathA returns 0 on failure and the needed size when the buffer is too small. SIZE_MAX
  // then makes a comparison with 0 fail instead of passing for an empty folder.
  if (length == 0 || length >= MAX_PATH) return SIZE_MAX;
  size_t n = 0;
  for (auto& e : std::filesystem::directory_iterator(folder)) n += e.is_regular_file();
  return n;
}

TEST(StockCursors, TheTableOfSeventeen) {
  EXPECT_EQ(cursor::stock(17), nullptr);
  EXPECT_EQ(cursor::stock(-1), nullptr);
  // Index 16 is inside the table and has an object, but its handle is null; only indices outside 0
  // to 16 give no object.
  for (int i = 0; i < 17; ++i) {
    SCOPED_TRACE(i);
    cursor* c = cursor::stock(i);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(cursor::stock(i), c) << "one object per index";
    EXPECT_EQ(c->stock_index, i);
    EXPECT_TRUE(c->url.is_empty());
    EXPECT_EQ(c->handle == nullptr, i == 16) << "16 is no cursor; 14 and 15 are the program's drag cursors";
  }
  EXPECT_EQ(cursor::stock(0)->get_type_name(), tool::chars("gool.cursor"));
  // System cursors loaded without a module are shared, so loading one again gives the same handle
  // and the two can be compared directly.
  EXPECT_EQ(cursor::stock(7)->handle, LoadCursorW(nullptr, IDC_SIZEWE));
  EXPECT_EQ(cursor::stock(13)->handle, LoadCursorW(nullptr, IDC_HAND));
}

TEST(CursorFromBytes, ACursorFileLeavesNoTemporaryFile) {
  winapi_test::temp_folder own;
  // Declared after the folder, so the guard is destroyed first and the folder is removed only
  // after that.
  winapi_test::runtime_dir_guard guard(own.path().string());
  ASSERT_EQ(temp_files(), 0u);
  auto file = cursor_fixtures::directory({cursor_fixtures::solid(8, 0xFF00FF00, 32, 4, 5)});
  tool::handle<cursor> c = cursor::from_bytes(tool::bytes(file.data(), file.size()), "http://x/a.cur");
  ASSERT_TRUE(c);
  // An index of -1 marks a cursor that is not from the stock table.
  EXPECT_EQ(c->stock_index, -1);
  EXPECT_EQ(c->url, "http://x/a.cur");
  icon_pixels::read_icon r = icon_pixels::read(c->handle);
  EXPECT_EQ(r.hot_x, 4);
  EXPECT_EQ(r.hot_y, 5);
  EXPECT_EQ(r.at(3, 3), 0xFF00FF00u);
  const uint8_t junk[] = {1, 2, 3, 4, 5};
  // Bytes that are no image give an empty handle, and the count below shows that this failing path
  // leaves no file behind either.
  EXPECT_FALSE(cursor::from_bytes(tool::bytes(junk, sizeof junk), "junk"));
  EXPECT_EQ(temp_files(), 0u);
}

TEST(CursorFromBytes, APngBecomesACursorPointingAtItsCorner) {
  std::vector<uint8_t> png = png_of("rgba(255,0,0,0.5)", 6, 4);
  ASSERT_FALSE(png.empty());
  tool::handle<cursor> c = cursor::from_bytes(tool::bytes(png.data(), png.size()), "p.png");
  ASSERT_TRUE(c);
  ASSERT_NE(c->handle, nullptr);
  icon_pixels::read_icon r = icon_pixels::read(c->handle);
  EXPECT_EQ(r.width, 6);
  EXPECT_EQ(r.hot_x, 0);
  EXPECT_EQ(r.hot_y, 0);
  // The mask drops alpha. Had the colour stayed premultiplied, red would be about 0x80 here, not
  // 0xFF.
  EXPECT_EQ(r.at(2, 2) & 0xFFFFFF, 0xFF0000u) << "straight colour again after the round trip";
  // Half of 255 is 127.5, so 127 and 128 are both acceptable.
  EXPECT_NEAR(int(r.at(2, 2) >> 24), 128, 1);
}

TEST(CursorFromBitmap, PixelsAreUnpremultipliedIntoTheCursor) {
  tool::handle<gool::bitmap> bmp = new gool::bitmap(gool::size{3, 2}, true, true);
  // The words are premultiplied, so no channel exceeds its alpha. They include an opaque, a fully
  // transparent and several partly transparent pixels.
  const gool::argb words[6] = {0xFF102030, 0x80400000, 0, 0x40202020, 0xFFFFFFFF, 0x10080808};
  ASSERT_TRUE(bmp->set_pixels(tool::slice<gool::argb>(words, 6)));
  tool::handle<cursor> c = cursor::from_bitmap(bmp.ptr(), gool::point{2, 1}, "b");
  icon_pixels::read_icon r = icon_pixels::read(c->handle);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.hot_x, 2);
  EXPECT_EQ(r.hot_y, 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r.argb[i], gool::unpremultiply(words[i])) << i;
}

TEST(ArrowBitmap, TheArrowCursorsPictureAndHotSpot) {
  // The starting value is no valid hot spot, so a call that left it untouched would show up below.
  gool::point hot{-1, -1};
  tool::handle<gool::bitmap> arrow = cursor::arrow_bitmap(hot);
  ASSERT_TRUE(arrow);
  icon_pixels::read_icon r = icon_pixels::read(LoadCursorW(nullptr, IDC_ARROW));
  EXPECT_EQ(hot.x, r.hot_x);
  EXPECT_EQ(hot.y, r.hot_y);
  // Equal widths are needed before the loop, because index i names the same pixel in both pictures
  // only then.
  ASSERT_EQ(arrow->width(), r.width);
  tool::slice<gool::argb> px = arrow->pixels();
  for (size_t i = 0; i < px.length; ++i) ASSERT_EQ(px[i], gool::premultiply(r.argb[i])) << i;
}

}  // namespace
