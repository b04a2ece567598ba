// Tile brushes: equality by image, and fills by pixels of a surface of each back end's
// application (the fill a path takes from the surface's brush), beside solid and gradient fills
// the same way.
#include <gtest/gtest.h>

#include "gool/brush.h"
#include "platform/windows/bits_surface_fixture.h"

namespace mswin::testing {
namespace {

// A 2 x 2 picture: red, green on the first row; blue, white on the second.
tool::handle<gool::bitmap> tile_picture() {
  // Pixels run row by row, so px[2] is x 0, y 1. Four different colours make a swapped axis or a
  // tile shifted by one pixel show in the samples.
  tool::handle<gool::bitmap> b(new gool::bitmap({2, 2}, true, true));
  auto px = b->pixels_for_write();
  px[0] = red, px[1] = green, px[2] = blue, px[3] = white;
  return b;
}

TEST(TileBrush, EqualWhenTheyHoldTheSameImage) {
  // Two bitmaps with the same pixels: t1 and t2 share the first and are equal, while the brush on
  // the second is not, so equality goes by the bitmap object and not by its contents.
  tool::handle<gool::bitmap> a = tile_picture(), b = tile_picture();
  tool::handle<gool::tile_brush> t1 = new gool::tile_brush(a.ptr()), t2 = new gool::tile_brush(a.ptr());
  tool::handle<gool::tile_brush> other = new gool::tile_brush(b.ptr()), none = new gool::tile_brush(nullptr);
  tool::handle<gool::solid_brush> solid = new gool::solid_brush(red);
  EXPECT_TRUE(t1->equals(t2.ptr()));
  // Equal brushes must hash alike, or a table keyed by brush would miss one of them.
  EXPECT_EQ(t1->get_hash(), t2->get_hash());
  EXPECT_FALSE(t1->equals(other.ptr()));
  EXPECT_FALSE(t1->equals(none.ptr()));
  // Asked both ways round, because each call runs the equals of a different class.
  EXPECT_FALSE(t1->equals(solid.ptr()));
  EXPECT_FALSE(solid->equals(t1.ptr()));
  EXPECT_EQ(t1->get_type(), gool::brush::tile);
  EXPECT_FALSE(t1->is_gradient());
  EXPECT_EQ(none->get_image(), nullptr);
}

class BrushFill : public OnEachBackEnd<BitsSurfaceFixture> {};

TEST_P(BrushFill, PathsFillWithTheBrushOfTheSurface) {
  tool::handle<gool::bitmap> picture = tile_picture();
  // The ramp runs along x only, so rows 0 and 7 agree. The centre of column 0 lies at 0.5 of 8,
  // one sixteenth of the way: red 255 * 15 / 16 is about 0xF0 and blue about 0x0F. Column 7
  // mirrors it.
  tool::handle<gool::linear_brush> ramp = new gool::linear_brush({0, 0}, {8, 0});
  ramp->stops().push({red, 0});
  ramp->stops().push({blue, 1});
  struct sample {
    int x, y;
    gool::argb color;
  };
  struct row {
    const char* name;
    tool::handle<gool::brush> brush;
    bool stroke;
    // For the tile the expected colour is the picture's pixel at x mod 2, y mod 2: (3, 0) reads
    // (1, 0), green, and (4, 1) reads (0, 1), blue.
    sample samples[4];
  } rows[] = {
      {"tile repeats its image", new gool::tile_brush(picture.ptr()), false,
       {{0, 0, red}, {3, 0, green}, {4, 1, blue}, {7, 7, white}}},
      {"tile without an image paints nothing", new gool::tile_brush(nullptr), false,
       {{0, 0, black}, {3, 3, black}, {5, 6, black}, {7, 7, black}}},
      {"tile as a stroke paints nothing", new gool::tile_brush(picture.ptr()), true,
       {{0, 0, black}, {3, 3, black}, {5, 6, black}, {7, 7, black}}},
      {"solid", new gool::solid_brush(green), false, {{0, 0, green}, {3, 3, green}, {5, 6, green}, {7, 7, green}}},
      {"linear from red to blue", ramp.ptr(), false, {{0, 0, 0xFFF0000F}, {0, 7, 0xFFF0000F}, {7, 0, 0xFF0F00F0}, {7, 7, 0xFF0F00F0}}},
  };
  for (row& r : rows) {
    SCOPED_TRACE(r.name);
    tool::handle<gool::bitmap> b = draw(8, 8, black, [&](gool::graphics& g) {
      tool::handle<gool::path> p = g.create_path();
      p->add_rect({0, 0, 8, 8});
      if (r.stroke) {
        // Without a fill, ink could come from the stroke alone. At width 4 it would reach 2 pixels
        // inside the rectangle, over (0, 0), (5, 6) and (7, 7), so black there shows that the tile
        // brush stroked nothing.
        g.set_fill_color(std::nullopt);
        r.brush->apply_as_stroke(&g);
        g.set_stroke_width(4);
        g.draw_path(p.ptr(), false, true);
      } else {
        // The brush goes to the surface before the path is drawn, as draw_path itself is given no
        // brush.
        g.set_fill_brush(r.brush.ptr());
        g.draw_path(p.ptr(), true, false);
      }
    });
    for (const sample& s : r.samples) {
      SCOPED_TRACE(::testing::Message() << s.x << "," << s.y);
      // The tolerance of 24 lets back ends round the gradient a little differently and still tells
      // the test colours apart.
      EXPECT_TRUE(near(at(b.ptr(), s.x, s.y), s.color, 24)) << std::hex << at(b.ptr(), s.x, s.y);
    }
  }
}

INSTANTIATE_ON_EACH_BACK_END(BrushFill);

}  // namespace
}  // namespace mswin::testing
