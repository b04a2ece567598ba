// Row access and the in-place orientation changes, checked on small bitmaps whose pixels
// name their own position (0xYYXX), and that copies sharing the storage keep their pixels.
#include <gtest/gtest.h>

#include <vector>

#include "gool/bitmap.h"

namespace gool {
namespace {

// The pixel at x = 1, y = 2 holds 0x0201, so a misplaced pixel tells where it came from. The
// constructor is told not to allocate; set_pixels provides the storage.
tool::handle<bitmap> numbered(int w, int h) {
  std::vector<argb> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.push_back(argb(y << 8 | x));
  tool::handle<bitmap> b(new bitmap(size{w, h}, true, false));
  b->set_pixels(tool::slice<argb>(px.data(), px.size()));
  return b;
}

argb at(bitmap& b, int x, int y) { return b.pixels()[size_t(y) * b.width() + x]; }

// For reading, negative indexes count from the bottom: with three rows, -1 is row 2 and -3 is row
// 0, and anything outside -3..2 gives an empty slice. Access for writing takes no negative index,
// so -1 is empty there.
TEST(BitmapRows, RowsByIndex) {
  tool::handle<bitmap> b = numbered(2, 3);
  EXPECT_EQ(b->row(0)[1], 0x0001u);
  EXPECT_EQ(b->row(-1)[0], 0x0200u);
  EXPECT_EQ(b->row(-3)[0], 0x0000u);
  EXPECT_TRUE(b->row(3).empty());
  EXPECT_TRUE(b->row(-4).empty());
  EXPECT_TRUE(b->row_for_write(3).length == 0);
  EXPECT_TRUE(b->row_for_write(-1).length == 0);
  b->row_for_write(1)[0] = 42;
  EXPECT_EQ(at(*b, 0, 1), 42u);
}

TEST(BitmapRows, TransposeSwapsRowsAndColumns) {
  tool::handle<bitmap> b = numbered(3, 2);
  b->transpose_in_place();
  ASSERT_EQ(b->get_size(), (size{2, 3}));
  // The new width is 2, so the old pixel (x, y) is now looked up at column y of row x.
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) EXPECT_EQ(at(*b, y, x), argb(y << 8 | x)) << x << "," << y;
}

TEST(BitmapRows, FlipExchangesRowsAroundTheMiddle) {
  // Even and odd heights, and a single row. With 5 rows, row 2 maps to 5 - 1 - 2 = 2 and stays;
  // with 4, rows 0 and 3 and rows 1 and 2 change places.
  for (int h : {1, 2, 4, 5}) {
    SCOPED_TRACE(h);
    tool::handle<bitmap> b = numbered(2, h);
    b->flip_top_bottom();
    // Column 1 is read so that the low byte also shows that nothing moved sideways.
    for (int y = 0; y < h; ++y) EXPECT_EQ(at(*b, 1, y), argb((h - 1 - y) << 8 | 1));
  }
}

TEST(BitmapRows, MirrorReversesEachRow) {
  tool::handle<bitmap> b = numbered(3, 2);
  b->mirror_in_place();
  EXPECT_EQ(at(*b, 0, 1), 0x0102u);
  EXPECT_EQ(at(*b, 1, 1), 0x0101u);
  EXPECT_EQ(at(*b, 2, 0), 0x0000u);
  tool::handle<bitmap> column = numbered(1, 4);
  // Rows of one pixel have nothing to exchange and must come out unchanged.
  column->mirror_in_place();
  for (int y = 0; y < 4; ++y) EXPECT_EQ(at(*column, 0, y), argb(y << 8));
}

TEST(BitmapRows, OrientationChangesLeaveSharingCopiesAlone) {
  using change = void (bitmap::*)();
  // Each change is called through a member pointer, so a new one without parameters can be added
  // to this list and gets the same checks.
  change changes[] = {&bitmap::flip_top_bottom, &bitmap::flip_vertically, &bitmap::flip_vertical,
                      &bitmap::mirror_in_place,
                      &bitmap::transpose_in_place};
  for (change c : changes) {
    tool::handle<bitmap> b = numbered(3, 2);
    // The copy has to be made before the change, while both still share one storage.
    tool::handle<bitmap> copy(new bitmap(*b));
    uint32_t before = b->get_generation();
    (b.ptr()->*c)();
    EXPECT_GT(b->get_generation(), before);
    // Transposing turns the other bitmap into 2 x 3, so the size is checked as well as the pixels.
    EXPECT_EQ(copy->get_size(), (size{3, 2}));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(at(*copy, x, y), argb(y << 8 | x));
  }
}

}  // namespace
}  // namespace gool
