// The bits surface of each back end in pixels: fills, clips, layers, gradients, transforms,
// dashed runs, shapes with the state's brushes, paths, and input that means nothing.
#include <cmath>
#include <functional>
#include <limits>

#include "gool/brush.h"
#include "gool/path.h"
#include "platform/windows/bits_surface_fixture.h"

namespace mswin::testing {
namespace {

// Each test draws through a callback on a small bitmap and then reads single pixels of the result.
// State that leaves no pixels, such as depths, counts and transforms, is checked inside the
// callback while the surface is still open.
class SurfaceGraphics : public OnEachBackEnd<BitsSurfaceFixture> {
protected:
  // Dereferences app() directly, so the application has to exist. An ASSERT_NE on app() at the
  // head of a test ends it before a null one is reached here.
  static tool::handle<gool::path> new_path() { return app()->create_path(); }
};

TEST_P(SurfaceGraphics, FillsAndHalfTransparentFills) {
  ASSERT_NE(app(), nullptr);
  auto b = draw(10, 10, white, [](gool::graphics& g) {
    g.fill_rect_color({2, 2, 8, 8}, red);
    g.fill_rect_color({0, 8, 10, 10}, 0x80FF0000);
  });
  EXPECT_PIXEL(b.ptr(), 5, 5, red);
  EXPECT_PIXEL(b.ptr(), 2, 2, red);
  // Right and bottom edges are exclusive: the fill from 2 to 8 covers pixels 2 to 7, so 1 and 8
  // stay white.
  EXPECT_PIXEL(b.ptr(), 1, 1, white);
  EXPECT_PIXEL(b.ptr(), 8, 5, white);
  // Alpha 0x80 is 128 of 255, so 127 of white's 255 shows through in green and blue (0x7F), while
  // red stays full in both colours.
  EXPECT_PIXEL(b.ptr(), 5, 9, 0xFFFF7F7F);
  // A transparent clear leaves premultiplied transparency.
  auto t = draw(4, 4, 0, [](gool::graphics& g) { g.fill_rect_color({0, 0, 2, 4}, 0x80FF0000); });
  // Premultiplied storage scales the colour by its alpha: full red at alpha 0x80 is kept as 0x80,
  // not 0xFF.
  EXPECT_PIXEL(t.ptr(), 0, 0, 0x80800000);
  EXPECT_PIXEL(t.ptr(), 3, 0, 0x00000000);
}

TEST_P(SurfaceGraphics, KeepingTheBitmapsContent) {
  ASSERT_NE(app(), nullptr);
  auto b = draw(6, 6, blue, [](gool::graphics&) {});
  // This second surface opens on the bitmap the first one cleared to blue. It paints the left half
  // only, so blue at column 4 can come only from the kept content.
  draw_on(b.ptr(), gool::application::keep_bitmap_content, [](gool::graphics& g) { g.fill_rect_color({0, 0, 3, 6}, red); });
  EXPECT_PIXEL(b.ptr(), 1, 1, red);
  EXPECT_PIXEL(b.ptr(), 4, 1, blue);
}

// A surface of the size of the thread's last one draws into its section again: it starts
// cleared to its colour, or from its bitmap's content, never from the earlier surface's pixels.
TEST_P(SurfaceGraphics, ASurfaceOnAReusedSectionStartsAsOnANewOne) {
  // The bitmap is dropped on purpose: the drawing is there to leave red pixels in the section that
  // the next surface of the same size takes over.
  draw(6, 6, red, [](gool::graphics&) {});
  auto cleared = draw(6, 6, 0, [](gool::graphics& g) { g.fill_rect_color({0, 0, 2, 2}, blue); });
  EXPECT_PIXEL(cleared.ptr(), 0, 0, blue);
  // Red here would mean that the section was reused without clearing it.
  EXPECT_PIXEL(cleared.ptr(), 5, 5, 0u);
  auto kept = draw(6, 6, green, [](gool::graphics&) {});
  // Another surface of the same size overwrites the section after kept was drawn, so the green has
  // to be loaded again from kept's own bitmap when it is reopened.
  draw(6, 6, red, [](gool::graphics&) {});
  draw_on(kept.ptr(), gool::application::keep_bitmap_content, [](gool::graphics& g) { g.fill_rect_color({0, 0, 2, 2}, blue); });
  EXPECT_PIXEL(kept.ptr(), 1, 1, blue);
  EXPECT_PIXEL(kept.ptr(), 5, 5, green);
}

TEST_P(SurfaceGraphics, ClipsNestAndCount) {
  ASSERT_NE(app(), nullptr);
  auto b = draw(10, 10, white, [](gool::graphics& g) {
    g.push_clip_rect({0, 0, 5, 10});
    // Nested clips intersect: 5 x 10 and 10 x 5 leave the 5 x 5 corner. Column 7 of row 2 lies
    // inside this second clip alone, and its staying white shows that the first still holds.
    g.push_clip_rect({0, 0, 10, 5});
    // Direct2D's clips are layers it counts; GDI+'s are saved states.
    if (on_gdiplus()) {
      EXPECT_EQ(g.state_depth(), 2);
    } else {
      EXPECT_EQ(g.layer_depth(), 2);
      // A pushed clip adds itself to the state's layer count, so the test does no counting here.
      EXPECT_EQ(g.layer_count_ref().layer_count, 2);
    }
    g.fill_rect_color({0, 0, 10, 10}, red);
    g.pop_clip();
    g.fill_rect_color({0, 0, 10, 10}, 0xFF00FF00);
    g.pop_clip();
    g.pop_clip();  // nothing left: no change
    // The surplus pop above must not take the counters below zero, or later pushes and pops would
    // no longer match.
    EXPECT_EQ(g.layer_count_ref().layer_count, 0);
    EXPECT_EQ(g.layer_depth(), 0);
  });
  // Row 7 is outside the inner clip and inside the outer one: it is painted only because one pop
  // removed the inner clip alone.
  EXPECT_PIXEL(b.ptr(), 2, 7, 0xFF00FF00);
  EXPECT_PIXEL(b.ptr(), 7, 2, white);
  EXPECT_PIXEL(b.ptr(), 7, 7, white);
  EXPECT_PIXEL(b.ptr(), 2, 2, 0xFF00FF00);
}

TEST_P(SurfaceGraphics, PathClipsAndOpacityLayers) {
  ASSERT_NE(app(), nullptr);
  auto b = draw(20, 20, white, [](gool::graphics& g) {
    tool::handle<gool::path> circle(new_path());
    // The figure starts at (20, 10), the point at angle 0 of the circle around (10, 10) with
    // radius 10, so the full turn begins and ends there without a joining line.
    circle->start_figure({20, 10});
    circle->add_arc({10, 10}, {10, 10}, 0, 6.2831853f);
    circle->close_figure();
    g.push_clip_path(circle.ptr());
    g.fill_rect_color({0, 0, 20, 20}, red);
    g.pop_clip();
    // The layer's rows 0 to 3 limit the fill, and alpha 128 blends it: blue over white gives 0x7F
    // in red and green. The pixel read for it, (1, 1), lies outside the red circle, so white is
    // beneath it.
    g.push_rect_layer({0, 0, 20, 4}, 128);
    g.fill_rect_color({0, 0, 20, 20}, blue);
    g.pop_layer();
  });
  EXPECT_PIXEL(b.ptr(), 10, 10, red);
  EXPECT_PIXEL(b.ptr(), 1, 18, white);  // outside the circle
  EXPECT_PIXEL(b.ptr(), 1, 1, 0xFF7F7FFF);
}

// A layer opened under a transform takes its area and its content in the same world
// coordinates as a drawing outside it.
TEST_P(SurfaceGraphics, LayersKeepTheWorldTransform) {
  ASSERT_NE(app(), nullptr);
  tool::handle<gool::bitmap> mask(new gool::bitmap({10, 10}, true, true));
  // An opaque mask lets the content through whole, so this case expects plain red, as the opaque
  // path layer does.
  for (gool::argb& p : mask->pixels_for_write()) p = 0xFF000000;
  struct layer_case {
    const char* name;
    std::function<void(gool::graphics&)> push;
    gool::argb inside;
  } cases[] = {
      {"translucent", [](gool::graphics& g) { g.push_rect_layer({0, 0, 10, 10}, 128); }, 0xFFFF7F7F},
      {"path", [](gool::graphics& g) {
         tool::handle<gool::path> p = g.create_path();
         p->add_rect({0, 0, 10, 10});
         g.push_path_layer(p.ptr(), 255);
       }, red},
      {"mask", [&](gool::graphics& g) { g.push_mask_layer(mask.ptr(), {0, 0, 10, 10}, false, 255); }, red},
  };
  for (const layer_case& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = draw(30, 30, white, [&](gool::graphics& g) {
      // The layer's area, (0, 0) to (10, 10), lands on device pixels 10 to 19. A lost translation
      // would paint (5, 5), and one applied twice to both area and content would paint (25, 25).
      g.translate({10, 10});
      c.push(g);
      // The fill is larger than the layer, so the layer's own area has to cut it.
      g.fill_rect_color({0, 0, 30, 30}, red);
      g.pop_layer();
    });
    EXPECT_PIXEL(b.ptr(), 15, 15, c.inside);
    EXPECT_PIXEL(b.ptr(), 5, 5, white);
    EXPECT_PIXEL(b.ptr(), 25, 25, white);
  }
}

TEST_P(SurfaceGraphics, OpaqueRectLayersAndClipShapesClip) {
  if (on_gdiplus()) GTEST_SKIP() << "GDI+ opens no layer for an opaque rectangle or a clip shape";
  struct clip_case {
    const char* name;
    std::function<void(gool::graphics&)> push;
    // Two pixels for each shape: one that the fill must reach and one that the clip must keep
    // white.
    gool::point inside, outside;
  } cases[] = {
      {"opaque rectangle layer", [](gool::graphics& g) { g.push_rect_layer({0, 0, 10, 20}, 255); }, {5, 15}, {15, 5}},
      {"rectangle shape", [](gool::graphics& g) {
         tool::handle<gool::path> p = g.create_path();
         p->add_rect({10, 0, 20, 20});
         g.push_clip_shape(p.ptr());
       }, {15, 5}, {5, 5}},
      {"triangle shape", [](gool::graphics& g) {
         tool::handle<gool::path> p = g.create_path();
         // The slanted side runs where x + y = 20: (4, 4) sums to 8 and is inside, (16, 16) sums
         // to 32 and is outside.
         gool::pointf corners[] = {{0, 0}, {20, 0}, {0, 20}};
         p->add_polygon(tool::slice<gool::pointf>(corners, 3), true);
         g.push_clip_shape(p.ptr());
       }, {4, 4}, {16, 16}},
  };
  for (const clip_case& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = draw(20, 20, white, [&](gool::graphics& g) {
      c.push(g);
      // Each of these calls opens exactly one layer, the clip shapes too, which is why pop_layer
      // closes them.
      EXPECT_EQ(g.layer_depth(), 1);
      g.fill_rect_color({0, 0, 20, 20}, red);
      g.pop_layer();
    });
    EXPECT_PIXEL(b.ptr(), c.inside.x, c.inside.y, red);
    EXPECT_PIXEL(b.ptr(), c.outside.x, c.outside.y, white);
  }
}

// Under a scale or a turn a layer keeps the device's pixels: a one-unit square drawn in it lands
// on the pixels it would outside a layer, crisp.
TEST_P(SurfaceGraphics, ScaledAndTurnedLayersKeepTheDevicesPixels) {
  ASSERT_NE(app(), nullptr);
  // The flag chooses the kind of layer: an opaque path layer that leaves red as it is, or a
  // rectangle layer at alpha 128 that blends it with white.
  struct layer_case {
    const char* name;
    std::function<void(gool::graphics&)> transform;
    bool path;
    gool::argb inside;
    // Where the unit square (2, 2) to (3, 3) lands. Doubled it is (4, 4) to (6, 6). A quarter turn
    // clockwise about (6, 6) takes (x, y) to (12 - y, x), which gives (9, 2) to (10, 3).
    gool::rect square;  // on the device
  } cases[] = {
      {"scaled translucent", [](gool::graphics& g) { g.scale({2, 2}, {0, 0}); }, false, 0xFFFF7F7F, {4, 4, 6, 6}},
      {"scaled path", [](gool::graphics& g) { g.scale({2, 2}, {0, 0}); }, true, red, {4, 4, 6, 6}},
      {"turned translucent", [](gool::graphics& g) { g.rotate(3.1415927f / 2, {6, 6}); }, false, 0xFFFF7F7F,
       {9, 2, 10, 3}},
  };
  for (const layer_case& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = draw(24, 24, white, [&](gool::graphics& g) {
      c.transform(g);
      if (c.path) {
        tool::handle<gool::path> p = g.create_path();
        p->add_rect({0, 0, 10, 10});
        g.push_path_layer(p.ptr(), 255);
      } else {
        g.push_rect_layer({0, 0, 10, 10}, 128);
      }
      g.fill_rect_color({2, 2, 3, 3}, red);
      g.pop_layer();
    });
    const gool::rect& q = c.square;
    // Two opposite corner pixels must have the full colour and the pixels next to them must be
    // plain white. A layer drawn at another resolution and then resampled would smear over these
    // borders.
    EXPECT_PIXEL(b.ptr(), q.left, q.top, c.inside);
    EXPECT_PIXEL(b.ptr(), q.right - 1, q.bottom - 1, c.inside);
    EXPECT_PIXEL(b.ptr(), q.left - 1, q.top, white);
    EXPECT_PIXEL(b.ptr(), q.right, q.bottom - 1, white);
    EXPECT_PIXEL(b.ptr(), q.left, q.top - 1, white);
    EXPECT_PIXEL(b.ptr(), q.right - 1, q.bottom, white);
  }
}

// A translucent layer far larger than the surface (an element millions of pixels wide) is still
// translucent where the surface shows it.
TEST_P(SurfaceGraphics, TranslucentLayersFarLargerThanTheSurface) {
  ASSERT_NE(app(), nullptr);
  // With the largest half the width is 2 x INT32_MAX, which does not fit a 32-bit int, so a size
  // computed in int would overflow.
  for (int half : {30000, 1000000, INT32_MAX}) {
    SCOPED_TRACE(half);
    auto b = draw(20, 20, white, [&](gool::graphics& g) {
      g.push_rect_layer({-half, -half, half, half}, 128);
      g.fill_rect_color({2, 2, 10, 10}, red);
      g.pop_layer();
    });
    EXPECT_PIXEL(b.ptr(), 5, 5, 0xFFFF7F7F);
    // The layer covers this pixel but nothing is drawn there, so the layer itself must add no
    // colour.
    EXPECT_PIXEL(b.ptr(), 15, 15, white);
  }
}

TEST_P(SurfaceGraphics, GradientsFillBetweenTheirStops) {
  ASSERT_NE(app(), nullptr);
  // The axis is as long as the filled row, so a column's share of blue is its position in
  // hundredths: about half at column 50, nearly all at 99.
  tool::handle<gool::linear_brush> linear(new gool::linear_brush({0, 0}, {100, 0}));
  linear->stops().push({red, 0});
  linear->stops().push({blue, 1});
  // The first two numbers are the centre and the last two the radii: a circle around (50, 50) that
  // reaches blue 50 pixels out.
  float numbers[6] = {50, 50, 0, 0, 50, 50};
  tool::handle<gool::radial_brush> radial(new gool::radial_brush(numbers));
  radial->stops().push({red, 0});
  radial->stops().push({blue, 1});
  auto b = draw(100, 100, white, [&](gool::graphics& g) {
    g.fill_rect_brush({0, 0, 100, 50}, linear.ptr());
    g.fill_rect_brush({0, 50, 100, 100}, radial.ptr());
  });
  EXPECT_PIXEL(b.ptr(), 0, 10, red);
  EXPECT_TRUE(near(at(b.ptr(), 99, 10), blue, 8));
  gool::argb middle = at(b.ptr(), 50, 10);
  EXPECT_GT((middle >> 16) & 0xFF, 0x40u);
  EXPECT_GT(middle & 0xFF, 0x40u);
  // This pixel's middle is about 1.6 from the centre, 3 percent of the radius, which takes about 8
  // of 255 off pure red; hence the tolerance of 12.
  EXPECT_TRUE(near(at(b.ptr(), 50, 51), red, 12)) << std::hex << at(b.ptr(), 50, 51);  // the centre
  // At 48.5 of 50 the blue is about 247, above the bound of 224.
  EXPECT_GT(at(b.ptr(), 50, 98) & 0xFF, 0xE0u);  // near the radius: blue
  // Coinciding end points paint the last stop.
  tool::handle<gool::linear_brush> point(new gool::linear_brush({5, 5}, {5, 5}));
  point->stops().push({red, 0});
  point->stops().push({blue, 1});
  auto p = draw(10, 10, white, [&](gool::graphics& g) { g.fill_rect_brush({0, 0, 10, 10}, point.ptr()); });
  EXPECT_PIXEL(p.ptr(), 1, 1, blue);
}

// Past the cache's 512 gradients each new one replaces the oldest: every fill still shows its
// own colours, whether it was made anew or found again.
TEST_P(SurfaceGraphics, GradientsPastTheCacheKeepTheirColours) {
  ASSERT_NE(app(), nullptr);
  // Both stops have the same colour, so even a one-pixel fill shows it unmixed. The colour encodes
  // the index, the remainder by 256 in red and the quotient in green: 650 gives 0xFF8A0200.
  auto gradient = [](int i) {
    gool::argb c = 0xFF000000u | uint32_t(i % 256) << 16 | uint32_t(i / 256) << 8;
    tool::handle<gool::linear_brush> b(new gool::linear_brush({0, 0}, {1, 0}));
    b->stops().push({c, 0});
    b->stops().push({c, 1});
    return b;
  };
  // 700 single pixels at 32 a row fill rows 0 to 21, which leaves the last row free for the two
  // repeated gradients.
  constexpr int count = 700, side = 32;
  auto b = draw(side, side, white, [&](gool::graphics& g) {
    for (int i = 0; i < count; ++i) {
      float x = float(i % side), y = float(i / side);
      g.fill_rect_brush({x, y, x + 1, y + 1}, gradient(i).ptr());
    }
    // Found again: one still in the ring, and one the ring replaced.
    g.fill_rect_brush({0, side - 1, 1, side}, gradient(650).ptr());
    // After 700 gradients a cache of 512 holds numbers 188 to 699, so 650 is found in it while 3
    // has to be built again.
    g.fill_rect_brush({1, side - 1, 2, side}, gradient(3).ptr());
  });
  // The indices lie at both ends and around the first replacement at 512. Pixel 0 was filled with
  // a gradient replaced later in the same drawing, and that must not change a fill already made.
  for (int i : {0, 511, 512, 513, 699})
    EXPECT_TRUE(near(at(b.ptr(), i % side, i / side), 0xFF000000u | uint32_t(i % 256) << 16 | uint32_t(i / 256) << 8, 2)) << i;
  // % and / bind tighter than <<, and << tighter than |, so the expression needs no parentheses.
  EXPECT_TRUE(near(at(b.ptr(), 0, side - 1), 0xFF000000u | 650 % 256 << 16 | 650 / 256 << 8, 2));
  EXPECT_TRUE(near(at(b.ptr(), 1, side - 1), 0xFF030000u, 2));
}

TEST_P(SurfaceGraphics, ShapesUseTheStateBrushes) {
  ASSERT_NE(app(), nullptr);
  auto b = draw(20, 20, white, [](gool::graphics& g) {
    g.set_fill_color(0x80FF0000);
    EXPECT_EQ(g.get_fill_color(), std::optional<gool::argb>(0x80FF0000));
    g.set_fill_color(red);
    // The order matters: no stroke colour has been set yet, so asking for a stroke here must draw
    // none.
    g.rectangle({0, 0}, {10, 10}, true, true);  // no stroke brush: fill only
    g.set_stroke_color(blue);
    g.set_stroke_width(0);
    g.draw_line({0, 15}, {20, 15});  // width 0 draws nothing
    g.set_stroke_width(2);
    // A width of 2 centred on y 18 covers rows 17 and 18, and the check reads the upper one.
    g.draw_line({0, 18}, {20, 18});
    // An empty optional takes the fill brush away, unlike a transparent colour, and the getter
    // reports it as empty.
    g.set_fill_color(std::nullopt);
    EXPECT_EQ(g.get_fill_color(), std::nullopt);
    g.ellipse({15, 5}, {4, 4}, true, false);  // no fill brush: nothing
    tool::handle<gool::path> empty(new_path());
    // A path without figures has to be accepted for both filling and stroking.
    g.draw_path(empty.ptr(), true, true);
  });
  EXPECT_PIXEL(b.ptr(), 5, 5, red);
  EXPECT_PIXEL(b.ptr(), 10, 15, white);
  EXPECT_PIXEL(b.ptr(), 10, 17, blue);
  EXPECT_PIXEL(b.ptr(), 15, 5, white);
}

// Caps 0 flat, 1 square, 2 round: a 6 px line from x 10 to 20 reaches past its ends by the cap.
TEST_P(SurfaceGraphics, LineCapsAndSavedStrokeAndFill) {
  ASSERT_NE(app(), nullptr);
  // Square and round caps add half the width, 3 pixels, at each end. The line then starts at x 7
  // instead of 10 and covers pixel 8, which a flat cap leaves white.
  struct cap_case {
    int cap;
    bool past_the_end;
  } cases[] = {{0, false}, {1, true}, {2, true}};
  for (const cap_case& c : cases) {
    SCOPED_TRACE(c.cap);
    auto b = draw(30, 20, white, [&](gool::graphics& g) {
      g.set_stroke_color(blue);
      g.set_stroke_width(6);
      g.set_line_cap(c.cap);
      EXPECT_EQ(g.get_line_cap(), c.cap);
      g.draw_line({10, 10}, {20, 10});
    });
    EXPECT_PIXEL(b.ptr(), 15, 10, blue);
    EXPECT_PIXEL(b.ptr(), 15, 3, white);
    EXPECT_EQ(near(at(b.ptr(), 8, 10), blue, 40), c.past_the_end);
    // Pixel 25 is 5 past the end at 20, beyond the reach of a 3-pixel cap.
    EXPECT_PIXEL(b.ptr(), 25, 10, white);
  }
  // A saved state keeps the fill and the stroke that were set when it was saved.
  auto b = draw(30, 20, white, [](gool::graphics& g) {
    g.set_fill_color(red);
    // The stroke is removed before saving, so restoring has to bring back its absence as well as
    // the red fill.
    g.set_stroke_color(std::nullopt);
    g.save_state();
    g.set_fill_color(green);
    g.set_stroke_color(blue);
    g.set_stroke_width(4);
    g.restore_state();
    EXPECT_EQ(g.get_fill_color(), std::optional<gool::argb>(red));
    EXPECT_EQ(g.get_stroke_color(), std::nullopt);
    g.rectangle({4, 4}, {20, 10}, true, true);
  });
  EXPECT_PIXEL(b.ptr(), 14, 9, red);
  // If the blue stroke of width 4 outlived the restore, it would cover columns 2 to 5 along the
  // edge at x 4, and this pixel would be blue.
  EXPECT_PIXEL(b.ptr(), 2, 9, white);
}

TEST_P(SurfaceGraphics, DashedRunsAlternateDashesAndGaps) {
  ASSERT_NE(app(), nullptr);
  auto b = draw(30, 40, white, [](gool::graphics& g) {
    g.draw_dashes_vertical({10, 0, 12, 40}, red, 2);
    g.draw_dashes_horizontal({0, 30, 30, 32}, 0x00FF0000, 2);  // no alpha: nothing
  });
  // The dash length of 2 is also the gap, so dashes start at rows 0, 4 and 8, and both columns of
  // the run must be filled.
  for (int y : {0, 1, 4, 5, 8, 9}) {
    SCOPED_TRACE(y);
    EXPECT_PIXEL(b.ptr(), 10, y, red);
    EXPECT_PIXEL(b.ptr(), 11, y, red);
  }
  for (int y : {2, 3, 6, 7}) {
    SCOPED_TRACE(y);
    EXPECT_PIXEL(b.ptr(), 10, y, white);
  }
  EXPECT_PIXEL(b.ptr(), 12, 0, white);
  EXPECT_PIXEL(b.ptr(), 5, 31, white);
}

TEST_P(SurfaceGraphics, ThickDashesHaveRoundCaps) {
  if (on_gdiplus()) GTEST_SKIP() << "GDI+ fills its dashes as plain rectangles";
  // From a thickness of 3 the dash caps are round: a dash's corner is only partly covered.
  auto round = draw(30, 40, white, [](gool::graphics& g) { g.draw_dashes_vertical({10, 0, 16, 40}, red, 12); });
  // The run is 6 wide, so a round cap has a radius of 3. The middle of pixel (10, 0) is about 3.5
  // from the cap's centre (13, 3), just outside, while (13, 6) is in the middle of the first dash,
  // rows 0 to 11.
  EXPECT_PIXEL(round.ptr(), 13, 6, red);
  EXPECT_TRUE(near(at(round.ptr(), 10, 0), white, 16));  // outside the round end
  // The same corner at the dash's other end. The test asks only that it is not full red, as a
  // round cap may still touch part of the pixel.
  gool::argb corner = at(round.ptr(), 10, 11);
  EXPECT_NE(corner, red) << std::hex << corner;
  EXPECT_PIXEL(round.ptr(), 13, 17, white);  // the gap
}

// A dash shorter than the run is thick still shows, as long as asked: no cap may lengthen it.
TEST_P(SurfaceGraphics, DashesShorterThanTheRunIsThickShow) {
  auto b = draw(40, 40, white, [](gool::graphics& g) {
    // The last two numbers are the dash and the distance between dash starts: 2 on and 2 off.
    // Round caps on a 6-pixel run would need 6 pixels of length, three times the dash.
    g.draw_dashes_vertical({10, 0, 16, 40}, red, 2, 4);
    g.draw_dashes_horizontal({0, 30, 40, 38}, red, 3, 8);
  });
  for (int y : {0, 1, 4, 5}) {
    SCOPED_TRACE(y);
    EXPECT_PIXEL(b.ptr(), 10, y, red);
    EXPECT_PIXEL(b.ptr(), 15, y, red);
  }
  EXPECT_PIXEL(b.ptr(), 13, 2, white);
  EXPECT_PIXEL(b.ptr(), 13, 3, white);
  // The horizontal run has 3-pixel dashes every 8: columns 0 to 2 are red, 3 to 7 are the gap, and
  // the next dash starts at 8.
  for (int x : {0, 2}) EXPECT_PIXEL(b.ptr(), x, 34, red);
  for (int x : {3, 7}) EXPECT_PIXEL(b.ptr(), x, 34, white);
  // The top and bottom rows of the second dash are both red, so its ends are square over the run's
  // full height.
  EXPECT_PIXEL(b.ptr(), 9, 30, red);
  EXPECT_PIXEL(b.ptr(), 9, 37, red);
}

// However long the run, the part in sight alternates dashes and gaps in step with its start.
TEST_P(SurfaceGraphics, LongDashedRunsKeepTheirDashes) {
  for (int length : {60000, 300000, 4000000}) {
    SCOPED_TRACE(length);
    auto b = draw(30, 20, white, [&](gool::graphics& g) {
      g.draw_dashes_vertical({10, 0, 12, length}, red, 2);
      // For each of these lengths the run starts at an odd column, such as -30001 for 60000.
      // One-pixel dashes then fall on odd columns, 21 but not 20. A pattern counted from the
      // surface's edge instead of the run's start would swap them.
      g.draw_dashes_horizontal({-length / 2 - 1, 14, length / 2, 15}, red, 1);
    });
    EXPECT_PIXEL(b.ptr(), 10, 0, red);
    EXPECT_PIXEL(b.ptr(), 10, 2, white);
    EXPECT_PIXEL(b.ptr(), 10, 4, red);
    EXPECT_PIXEL(b.ptr(), 20, 14, white);
    EXPECT_PIXEL(b.ptr(), 21, 14, red);
  }
}

TEST_P(SurfaceGraphics, DashPhaseShiftsThePatternByThicknesses) {
  if (on_gdiplus()) GTEST_SKIP() << "GDI+ spreads its dashes evenly between both ends and takes no phase";
  // Thickness 2, 2-pixel dashes every 4: a phase of one thickness swaps dashes and gaps, two
  // give the unshifted run back.
  auto b = draw(40, 40, white, [](gool::graphics& g) {
    g.draw_dashes_vertical({0, 0, 2, 40}, red, 2, 4, 1);
    g.draw_dashes_vertical({10, 0, 12, 40}, red, 2, 4, 2);
    g.draw_dashes_horizontal({0, 30, 40, 32}, red, 2, 4, 1);
  });
  // An unshifted run has dashes at 4, 5, 8 and 9. One thickness is 2 pixels, half of the 4-pixel
  // period, so the shifted runs show gaps there; two thicknesses are a whole period and change
  // nothing.
  for (int along : {4, 5, 8, 9}) {
    SCOPED_TRACE(along);
    EXPECT_PIXEL(b.ptr(), 0, along, white);
    EXPECT_PIXEL(b.ptr(), 10, along, red);
    EXPECT_PIXEL(b.ptr(), along, 30, white);
  }
  for (int along : {6, 7, 10, 11}) {
    SCOPED_TRACE(along);
    EXPECT_PIXEL(b.ptr(), 0, along, red);
    EXPECT_PIXEL(b.ptr(), 10, along, white);
    EXPECT_PIXEL(b.ptr(), along, 31, red);
  }
}

TEST_P(SurfaceGraphics, TransformsAndStates) {
  ASSERT_NE(app(), nullptr);
  auto b = draw(20, 20, white, [](gool::graphics& g) {
    g.save_state();
    g.translate({10, 10});
    g.fill_rect_color({0, 0, 5, 5}, red);
    g.restore_state();
    // Restoring must bring the identity back exactly, as the blue square and the checks below
    // start from it.
    EXPECT_EQ(g.get_transform(), gool::affine_matrix{});
    g.fill_rect_color({0, 0, 5, 5}, blue);
    EXPECT_EQ(g.state_depth(), 0);

    g.set_transform({2, 0, 0, 2, 0, 0});
    EXPECT_NEAR(g.world_to_screen_length(10), 20, 1e-4);
    g.set_transform({});
    g.rotate(0.5f, {3, 4});
    // A rotation changes no length, whatever its centre.
    EXPECT_NEAR(g.world_to_screen_length(10), 10, 1e-4);
    // All four scale and turn terms are zero, so this matrix has no inverse. Converting back must
    // then leave the point as it was instead of dividing by zero.
    g.set_transform({0, 0, 0, 0, 1, 1});
    gool::pointf p{7, 9};
    g.screen_to_world_points({&p, 1});
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 9);
    g.set_transform({});
    g.set_offset({5, 7});
    g.set_offset({5, 7});
    // Each call moves the clip box by the offset, even when the value repeats: (0, 0, 20, 20) less
    // twice (5, 7) is (-10, -14, 10, 6). Calling set_offset again is therefore not without effect.
    EXPECT_EQ(g.clip_box, (gool::rect{-10, -14, 10, 6}));
    // Direct2D sets the offset as the transform; GDI+ adds it to the transform each time.
    float shifted = on_gdiplus() ? 2 : 1;
    EXPECT_EQ(g.get_transform(), (gool::affine_matrix{1, 0, 0, 1, 5 * shifted, 7 * shifted}));
    EXPECT_EQ(g.get_image_interpolation(), 0);
    // Grayscale text leaves ClearType to the opaque targets; a Direct2D bitmap surface is a
    // transparent one whatever its clear colour.
    EXPECT_EQ(g.is_transparent_target(), !on_gdiplus());
    g.set_text_grayscale();
    // Asking for grayscale text gives different results by target: ClearType stays on for an
    // opaque one and goes off for a transparent one. Asking for ClearType turns it on for both.
    EXPECT_EQ(g.is_text_cleartype(), !g.is_transparent_target());
    g.set_text_cleartype();
    EXPECT_TRUE(g.is_text_cleartype());
  });
  EXPECT_PIXEL(b.ptr(), 12, 12, red);
  EXPECT_PIXEL(b.ptr(), 2, 2, blue);
  EXPECT_PIXEL(b.ptr(), 7, 7, white);
}

// A 4 x 2 fill at (10, 10) under each transform, and where its middle lands.
TEST_P(SurfaceGraphics, TransformsMoveWhatIsDrawn) {
  ASSERT_NE(app(), nullptr);
  // The fill's middle is (12, 11). Scaling about (10, 10) gives 10 + 2 x 2 = 14 and 10 + 1 x 3 =
  // 13; the quarter turn takes the distance (2, 1) to (-1, 2), hence (9, 12); the matrix swaps x
  // and y.
  struct transform_case {
    const char* name;
    std::function<void(gool::graphics&)> apply;
    gool::pointf middle;
  } cases[] = {
      {"translation", [](gool::graphics& g) { g.translate({5, -4}); }, {17, 7}},
      {"scale about a centre", [](gool::graphics& g) { g.scale({2, 3}, {10, 10}); }, {14, 13}},
      {"quarter turn about a centre", [](gool::graphics& g) { g.rotate(3.1415927f / 2, {10, 10}); }, {9, 12}},
      {"a matrix multiplied in", [](gool::graphics& g) { g.multiply_transform({0, 1, 1, 0, 0, 0}); }, {11, 12}},
  };
  for (const transform_case& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = draw(30, 30, white, [&](gool::graphics& g) {
      c.apply(g);
      gool::pointf p{12, 11};
      g.world_to_screen_points({&p, 1});
      EXPECT_NEAR(p.x, c.middle.x, 1e-3);
      EXPECT_NEAR(p.y, c.middle.y, 1e-3);
      // The same point goes back through the inverse, so both directions have to agree on one
      // matrix.
      g.screen_to_world_points({&p, 1});
      EXPECT_NEAR(p.x, 12, 1e-3);
      EXPECT_NEAR(p.y, 11, 1e-3);
      g.fill_rect_color({10, 10, 14, 12}, red);
    });
    // Reads the pixel at the computed point, which ties the point conversion to what the drawing
    // really does.
    EXPECT_PIXEL(b.ptr(), int(c.middle.x), int(c.middle.y), red);
    EXPECT_PIXEL(b.ptr(), 25, 25, white);
  }
}

// Every drawing under a translation lands where the same drawing without it lands, moved.
TEST_P(SurfaceGraphics, EveryDrawingMovesWithATranslation) {
  ASSERT_NE(app(), nullptr);
  tool::handle<gool::bitmap> picture(new gool::bitmap({4, 4}, true, true));
  tool::tslice<gool::argb> px = picture->pixels_for_write();
  // Blocks of 2 x 2 pixels in a checker pattern, red at the top left: a picture sampled or tiled
  // from the wrong origin shows other colours.
  for (size_t i = 0; i < px.length; ++i) px[i] = (i % 4 < 2) == (i / 4 < 2) ? red : blue;
  tool::handle<gool::linear_brush> linear(new gool::linear_brush({4, 0}, {36, 0}));
  linear->stops().push({red, 0});
  linear->stops().push({blue, 1});
  // The centre and radii match the ellipse drawn with it, so the colour runs from green in the
  // middle to blue at the outline.
  float numbers[6] = {20, 14, 0, 0, 14, 10};
  tool::handle<gool::radial_brush> radial(new gool::radial_brush(numbers));
  radial->stops().push({green, 0});
  radial->stops().push({blue, 1});
  struct drawing_case {
    const char* name;
    std::function<void(gool::graphics&)> draw;
  } cases[] = {
      {"rounded fill", [](gool::graphics& g) { g.fill_round_rect_color({4, 4, 30, 20}, {8, 8}, red); }},
      {"linear gradient", [&](gool::graphics& g) { g.fill_rect_brush({4, 4, 36, 24}, linear.ptr()); }},
      {"radial gradient ellipse", [&](gool::graphics& g) {
         g.set_fill_brush(radial.ptr());
         g.ellipse({20, 14}, {14, 10}, true, false);
       }},
      {"gradient stroke", [&](gool::graphics& g) {
         g.set_stroke(linear.ptr());
         g.set_stroke_width(4);
         g.draw_line({4, 12}, {36, 12});
       }},
      {"stretched picture", [&](gool::graphics& g) { g.draw_image_in_rect_int(picture.ptr(), {4, 4, 20, 20}); }},
      {"tiled picture", [&](gool::graphics& g) { g.tile_image(picture.ptr(), {4, 4, 30, 20}, {5, 5}); }},
      {"path clip", [](gool::graphics& g) {
         tool::handle<gool::path> circle = g.create_path();
         circle->add_arc({20, 14}, {10, 10}, 0, 6.2831853f);
         circle->close_figure();
         g.push_clip_path(circle.ptr());
         g.fill_rect_color({0, 0, 40, 30}, red);
         g.pop_clip();
       }},
      {"translucent layer", [](gool::graphics& g) {
         g.push_rect_layer({4, 4, 30, 20}, 128);
         g.fill_rect_color({0, 0, 40, 30}, blue);
         g.pop_layer();
       }},
      {"dashes", [](gool::graphics& g) { g.draw_dashes_horizontal({4, 10, 36, 12}, red, 2); }},
  };
  // Whole-pixel offsets keep the antialiasing of edges the same, so the two drawings can be
  // compared pixel by pixel.
  constexpr int dx = 20, dy = 10;
  for (const drawing_case& c : cases) {
    SCOPED_TRACE(c.name);
    auto plain = draw(40, 30, white, c.draw);
    auto moved = draw(40 + dx, 30 + dy, white, [&](gool::graphics& g) {
      g.translate({float(dx), float(dy)});
      c.draw(g);
    });
    // The expected picture is the plain one copied to (20, 10) on white. The added margin is
    // compared too, so ink that strays outside the moved area counts as a difference.
    tool::handle<gool::bitmap> expected(new gool::bitmap({40 + dx, 30 + dy}, true, true));
    tool::tslice<gool::argb> e = expected->pixels_for_write();
    for (gool::argb& p : e) p = white;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) e[size_t(y + dy) * size_t(40 + dx) + size_t(x + dx)] = at(plain.ptr(), x, y);
    // Counting first gives one failure with a total for each case instead of one for each pixel.
    int differing = 0;
    for (int y = 0; y < 30 + dy; ++y)
      for (int x = 0; x < 40 + dx; ++x) differing += !within_neighbours(moved.ptr(), expected.ptr(), x, y, 8);
    EXPECT_EQ(differing, 0);
  }
}

TEST_P(SurfaceGraphics, UnalignedTransformsAndTags) {
  if (on_gdiplus()) GTEST_SKIP() << "GDI+ tells no unaligned transform and keeps no tags";
  // Only the state is tested here, so the returned bitmap is dropped.
  draw(4, 4, white, [](gool::graphics& g) {
    struct aligned_case {
      gool::affine_matrix m;
      bool unaligned;
    };
    // Whole-pixel moves and quarter turns keep pixels on the grid and count as aligned, and 0.005
    // off a whole pixel still passes. Half a pixel does not, nor does a scale, even by a whole
    // number.
    const aligned_case cases[] = {
        {{}, false},
        {{1, 0, 0, 1, 10.005f, 3}, false},
        {{1, 0, 0, 1, 0.5f, 0}, true},
        {{2, 0, 0, 2, 0, 0}, true},
        {{0, 1, -1, 0, 0, 0}, false},
    };
    for (const aligned_case& c : cases) {
      g.set_transform(c.m);
      EXPECT_EQ(g.is_transform_unaligned(), c.unaligned) << c.m.m11 << " " << c.m.dx;
    }
    g.set_tags(77);
    EXPECT_EQ(g.get_tags(), 77u);
  });
}

TEST_P(SurfaceGraphics, PopToLevelClosesTheLayersOfEveryState) {
  ASSERT_NE(app(), nullptr);
  auto b = draw(20, 20, white, [](gool::graphics& g) {
    // Keeps rows 0 to 9. It is pushed before the level is taken, so unwinding to that level must
    // leave it in place.
    g.push_clip_rect({0, 0, 20, 10});  // the outer state's own clip stays
    int level = g.save_state();
    // The count starts again for the new state, so that unwinding closes the layers opened in this
    // state and not those of the one around it.
    g.layer_count_ref().layer_count = 0;
    g.translate({10, 0});
    g.push_clip_rect({0, 0, 5, 20});
    g.save_state();
    g.layer_count_ref().layer_count = 0;
    g.push_rect_layer({0, 0, 20, 20}, 128);
    // The layer is added to the count by hand, because pop_to_level closes as many layers in a
    // state as its count says.
    ++g.layer_count_ref().layer_count;
    g.push_clip_rect({0, 0, 2, 20});
    // One call unwinds both states, closing in the inner one the clip and the layer and in the
    // outer one its clip, and undoes the translation as well.
    EXPECT_EQ(g.pop_to_level(level), level);
    EXPECT_EQ(g.layer_depth(), on_gdiplus() ? 0 : 1);  // the outer clip, a layer on Direct2D
    EXPECT_EQ(g.get_transform(), gool::affine_matrix{});
    g.fill_rect_color({0, 0, 20, 20}, red);
    // A count above the layers really open stops at the first failed pop.
    g.save_state();
    g.layer_count_ref().layer_count = 5;
    EXPECT_EQ(g.pop_to_level(level), level);
    // On Direct2D the first of the five counted pops closes the outer clip, the only layer left,
    // so a count that is too high also takes layers from outside the state.
    EXPECT_EQ(g.layer_depth(), 0);
  });
  // Column 15 is outside the inner clip, which covered columns 10 to 14, so red shows that it is
  // gone. White in row 15 shows that the outer clip still held during the fill.
  EXPECT_PIXEL(b.ptr(), 15, 5, red);
  EXPECT_PIXEL(b.ptr(), 15, 15, white);
}

// A surface that ends with clips, states and layers still open closes them first: what was
// drawn in them reaches the bitmap.
TEST_P(SurfaceGraphics, ASurfaceEndingWithOpenLayersKeepsWhatWasDrawn) {
  ASSERT_NE(app(), nullptr);
  auto b = draw(20, 20, white, [](gool::graphics& g) {
    g.push_clip_rect({0, 0, 10, 20});
    g.save_state();
    g.push_rect_layer({0, 0, 20, 20}, 128);
    // Nothing is popped after this, so closing the clip, the state and the layer is left to the
    // end of the surface.
    ++g.layer_count_ref().layer_count;
    g.fill_rect_color({0, 0, 20, 20}, red);
  });
  // The half-blended red proves that the layer was composed onto the surface, and the white pixel
  // beside it that the clip applied while that happened.
  EXPECT_PIXEL(b.ptr(), 5, 5, 0xFFFF7F7F);
  EXPECT_PIXEL(b.ptr(), 15, 5, white);
}

TEST_P(SurfaceGraphics, PathsHitTestTheirFillAndReopen) {
  ASSERT_NE(app(), nullptr);
  tool::handle<gool::path> a(new_path());
  a->add_rect({0, 0, 10, 10});
  EXPECT_TRUE(a->fill_contains({5, 5}));
  EXPECT_FALSE(a->fill_contains({15, 5}));
  // A path without figures contains no point, not even the origin.
  EXPECT_FALSE(new_path()->fill_contains({0, 0}));
  // Adding to a used path reopens it with its figures.
  a->start_figure({30, 30});
  a->line_to({40, 30});
  a->line_to({40, 40});
  a->close_figure();
  EXPECT_TRUE(a->fill_contains({5, 5}));
  // The triangle (30, 30), (40, 30), (40, 40) holds the points whose x is greater than their y,
  // such as (38, 32).
  EXPECT_TRUE(a->fill_contains({38, 32}));
}

TEST_P(SurfaceGraphics, PathsHitTestTheirStrokeAndCombine) {
  if (on_gdiplus()) GTEST_SKIP() << "GDI+ paths neither hit-test their stroke nor combine";
  tool::handle<gool::path> a(new_path());
  a->add_rect({0, 0, 10, 10});
  // A stroke of width 2 on the right edge covers x 9 to 11, so a point on the edge is hit, while
  // (5, 5) is 5 away from every edge.
  EXPECT_EQ(a->stroke_contains({10, 5}, 2), 1);
  EXPECT_EQ(a->stroke_contains({5, 5}, 2), 0);
  tool::handle<gool::path> b(new_path());
  b->add_rect({5, 5, 20, 20});
  tool::handle<gool::path> both = a->combine(gool::path::combine_intersect, b.ptr());
  // The result is dereferenced next, so a null one must end the test here.
  ASSERT_TRUE(both);
  // The squares 0 to 10 and 5 to 20 share 5 to 10.
  gool::rectf bounds = both->get_bounds();
  EXPECT_NEAR(bounds.left, 5, 0.01);
  EXPECT_NEAR(bounds.right, 10, 0.01);
  tool::handle<gool::path> either = a->combine(gool::path::combine_union, b.ptr());
  ASSERT_TRUE(either);
  // Each of these points lies in only one of the two squares, so the union must have kept both.
  EXPECT_TRUE(either->fill_contains({15, 15}));
  EXPECT_TRUE(either->fill_contains({2, 2}));
}

TEST_P(SurfaceGraphics, PathPolygonPairCutsAHoleAndRelativeSegmentsFollowTheCurrentPoint) {
  ASSERT_NE(app(), nullptr);
  // Both polygons run in the same direction, so the hole cannot come from opposite windings: the
  // centre, inside both, must count as outside.
  gool::pointf outer[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
  gool::pointf inner[] = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
  tool::handle<gool::path> ring(new_path());
  ring->add_polygon_pair(tool::slice<gool::pointf>(outer, 4), tool::slice<gool::pointf>(inner, 4));
  EXPECT_TRUE(ring->fill_contains({2, 2}));
  EXPECT_FALSE(ring->fill_contains({10, 10}));
  // Drawn once, then added to: the polygon joins the earlier figures instead of being dropped.
  ring->add_polygon(tool::slice<gool::pointf>(inner, 4), true);
  EXPECT_TRUE(ring->fill_contains({2, 2}));
  // The centre now lies inside three polygons, an odd number, so it is filled again under the
  // even-odd rule.
  EXPECT_TRUE(ring->fill_contains({10, 10}));

  tool::handle<gool::path> p(new_path());
  p->move_to({5, 5});
  p->line_to({1, 1}, true);
  EXPECT_EQ(p->get_last_point(), (gool::pointf{6, 6}));
  // From (6, 6) the relative step goes to x 16, and the absolute one then goes down to (16, 20).
  p->horizontal_line_to(10, true);
  p->vertical_line_to(20, false);
  // No segment: relative points count from there. The next line joins the figure's end on
  // Direct2D, and passes through the placed point on GDI+, whose lines name both ends.
  p->set_current_point({30, 0});
  p->line_to({0, 20}, true);
  p->close_figure();
  gool::rectf bounds = p->get_bounds();
  // The relative line ends at (30, 20), which sets the right and bottom bounds. The top is 0 only
  // where the placed point (30, 0) becomes part of the outline, and otherwise stays at the start's
  // 5.
  EXPECT_NEAR(bounds.left, 5, 0.01);
  EXPECT_NEAR(bounds.top, on_gdiplus() ? 0 : 5, 0.01);
  EXPECT_NEAR(bounds.right, 30, 0.01);
  EXPECT_NEAR(bounds.bottom, 20, 0.01);
}

TEST_P(SurfaceGraphics, InputThatMeansNothingDrawsNothingWrong) {
  ASSERT_NE(app(), nullptr);
  constexpr float inf = std::numeric_limits<float>::infinity();
  const float nan = std::nanf("");
  // These calls mainly have to return and leave the layers balanced. They cover infinite and NaN
  // coordinates, reversed and overflowing rectangles, zero and negative sizes, and null or empty
  // objects.
  auto b = draw(10, 10, white, [&](gool::graphics& g) {
    tool::handle<gool::path> p(new_path());
    p->start_figure({0, 0});
    p->line_to({1e30f, 5});
    p->line_to({nan, inf});
    p->line_to({-1e12f, -1e12f});
    p->close_figure();
    g.fill_path_color(p.ptr(), red);
    g.stroke_path_color(p.ptr(), red, inf);
    // The width from INT32_MIN to INT32_MAX overflows a 32-bit int. The bottom edge at 0 keeps the
    // rectangle above the surface, so it must show nothing.
    g.fill_rect_color({INT32_MIN, INT32_MIN, INT32_MAX, 0}, red);
    g.fill_round_rect_color({0, 0, nan, 5}, {inf, 2}, red);
    g.draw_line_color({nan, 0}, {5, 5}, red, -3);
    g.draw_dashes_vertical({0, 0, 0, 10}, red, 0);
    g.draw_dashes_horizontal({0, 0, 10, 1000000}, red, -5);
    // The run lies right of the 10-pixel surface, and the next one below it. The point is the
    // arithmetic: the run's length and the dash steps pass the int range.
    g.draw_dashes_vertical({20, INT32_MIN, 22, INT32_MAX}, red, 1 << 29);
    g.draw_dashes_horizontal({INT32_MIN, 20, INT32_MAX, 22}, red, INT32_MAX);
    g.set_transform({nan, 0, 0, inf, 0, 0});
    // The fill would cover the whole surface, so white at (9, 9) shows that nothing is drawn under
    // a transform with NaN and infinity.
    g.fill_rect_color({0, 0, 10, 10}, red);
    // Back to the identity, as the calls below would otherwise test the broken transform instead
    // of their own input.
    g.set_transform({});
    // The right edge is left of the left one. Even such a clip has to be pushed as something that
    // the next pop can close.
    g.push_clip_rect({5, 5, -5, -5});
    g.pop_clip();
    g.polygon({}, true, true);
    g.draw_image_at(nullptr, {0, 0});
    g.fill_path_color(nullptr, red);
    // Layers and clips by a path that means nothing, or by nothing.
    g.push_path_layer(p.ptr(), 128);
    // The fill covers the surface, so the layer has to hold it back from (9, 9), although its path
    // has no usable shape.
    g.fill_rect_color({0, 0, 10, 10}, red);
    g.pop_layer();
    g.push_clip_path(p.ptr());
    g.fill_rect_color({0, 0, 10, 10}, red);
    g.pop_clip();
    // A bitmap of 0 x 0 has no pixels to build a mask from.
    tool::handle<gool::bitmap> no_pixels(new gool::bitmap({0, 0}, true, true));
    g.push_mask_layer(no_pixels.ptr(), {0, 0, 10, 10}, false, 255);
    g.pop_layer();
    g.push_path_layer(nullptr, 128);
    g.pop_layer();
    g.push_rect_layer({0, 0, 0, 0}, 128);
    g.pop_layer();
    // Each push above was followed by one pop, even with a null path or an empty area, so no layer
    // may be left open or closed twice.
    EXPECT_EQ(g.layer_depth(), 0);
  });
  EXPECT_PIXEL(b.ptr(), 9, 9, white);
}

// Runs the tests above once for each back end. Where the two differ, a test either skips itself or
// asks on_gdiplus() for the value to expect.
INSTANTIATE_ON_EACH_BACK_END(SurfaceGraphics);

}  // namespace
}  // namespace mswin::testing
