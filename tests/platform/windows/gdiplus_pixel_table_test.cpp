// The same figures drawn through the Direct2D surface and the GDI+ surface over bits graphics,
// compared pixel by pixel: each channel within the span of the other's pixels one pixel around
// it (give or take a tolerance), and only a small share of pixels, at edges, differing in place.
#include <cmath>
#include <limits>

#include "gool/brush.h"
#include "platform/windows/gdiplus_surface_fixture.h"

namespace mswin::testing {
namespace {

class GdiplusPixelTable : public GdiplusSurfaceFixture {};

constexpr int side = 48;
// Channels may differ by this much (GDI+ at its low quality takes world coordinates at pixel
// centres, so a gradient's peak lands half a pixel from Direct2D's); a pixel beyond it counts as
// differing in place.
constexpr int channel_tolerance = 12;
// At most this share of the pixels may differ in place (edges: GDI+ draws the script shapes
// and strokes of its low quality aliased, and its arcs' boxes a pixel smaller).
constexpr double differing_share = 0.08;

tool::handle<gool::path> circle(gool::graphics& g, gool::pointf centre, float radius) {
  tool::handle<gool::path> p = g.create_path();
  p->add_arc(centre, {radius, radius}, 0, 6.2831853f);
  p->close_figure();
  return p;
}

// A 6 x 6 picture of four colours, a quarter each: its phase shows wherever it is tiled.
tool::handle<gool::bitmap> quarters() {
  static tool::handle<gool::bitmap> picture = [] {
    tool::handle<gool::bitmap> b(new gool::bitmap({6, 6}, true, true));
    tool::tslice<gool::argb> px = b->pixels_for_write();
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) px[size_t(y) * 6 + size_t(x)] = y < 3 ? (x < 3 ? red : green) : (x < 3 ? blue : black);
    return b;
  }();
  return picture;
}

constexpr float unset = std::numeric_limits<float>::infinity();

struct Case {
  const char* name;
  gool::argb clear;
  // Draws the figure; `gdiplus` tells the surfaces apart where their calls must differ.
  void (*paint)(gool::graphics& g, bool gdiplus);
};

const Case cases[] = {
    {"rectangles, opaque and half transparent", white,
     [](gool::graphics& g, bool) {
       g.fill_rect_color({4, 4, 30, 30}, red);
       g.fill_rect_color({20, 20, 44, 44}, 0x800000FF);
     }},
    {"dashes across and down", white,
     [](gool::graphics& g, bool) {
       g.draw_dashes_horizontal({0, 4, 22, 6}, black, 2);
       g.draw_dashes_vertical({30, 0, 32, 22}, blue, 2);
       g.draw_dashes_horizontal({0, 30, 45, 32}, red, 3, 6);
     }},
    {"the keeping clear colour over what the bitmap holds", 0x00AFAFAF,
     [](gool::graphics& g, bool) { g.fill_rect_color({10, 10, 20, 20}, green); }},
    {"an offset given twice adds up", white,
     [](gool::graphics& g, bool gdiplus) {
       // The Direct2D surface sets its offset rather than adding it: one of 20 is the same.
       if (gdiplus) {
         g.set_offset({10, 10});
         g.set_offset({10, 10});
       } else {
         g.set_offset({20, 20});
       }
       g.fill_rect_color({0, 0, 10, 10}, red);
     }},
    {"a linear gradient", white,
     [](gool::graphics& g, bool) {
       g.fill_rect_brush({0, 0, side, side}, linear_gradient({8, 0}, {40, 0}, {{red, 0}, {blue, 1}}).ptr());
     }},
    {"a linear gradient of unset stops", white,
     [](gool::graphics& g, bool) {
       g.fill_rect_brush({0, 0, side, side}, linear_gradient({20, 0}, {40, 0}, {{red, unset}, {green, unset}}).ptr());
     }},
    {"a linear gradient whose points coincide", white,
     [](gool::graphics& g, bool) {
       g.fill_rect_brush({0, 0, side, side}, linear_gradient({20, 20}, {20, 20}, {{red, 0}, {blue, 1}}).ptr());
     }},
    {"a path of two figures, filled and stroked", white,
     [](gool::graphics& g, bool) {
       tool::handle<gool::path> p = g.create_path();
       p->move_to({4, 4});
       p->line_to({20, 4});
       p->line_to({12, 20});
       p->move_to({26, 26});
       p->line_to({44, 26});
       p->line_to({44, 44});
       g.set_fill_color(green);
       g.set_stroke_color(black);
       g.set_stroke_width(2);
       g.draw_path(p.ptr(), true, true);
     }},
    {"an ellipse and a circle's path", white,
     [](gool::graphics& g, bool) {
       g.set_fill_color(blue);
       g.ellipse({14, 14}, {10, 7}, true, false);
       g.fill_path_color(circle(g, {34, 34}, 10).ptr(), red);
     }},
    {"a clipped layer at half opacity", white,
     [](gool::graphics& g, bool) {
       g.push_clip_rect({0, 0, 30, side});
       g.push_path_layer(circle(g, {24, 24}, 16).ptr(), 128);
       g.fill_rect_color({0, 0, side, side}, red);
       g.pop_layer();
       g.pop_clip();
       g.fill_rect_color({40, 0, 44, 4}, black);
     }},
    {"a mask layer keeping what its alpha covers", white,
     [](gool::graphics& g, bool) {
       static tool::handle<gool::bitmap> mask = [] {
         tool::handle<gool::bitmap> m(new gool::bitmap({side, side}, true, true));
         tool::tslice<gool::argb> px = m->pixels_for_write();
         for (int y = 0; y < side; ++y)
           for (int x = 0; x < side; ++x)
             px[size_t(y) * side + size_t(x)] = x >= side / 2 ? 0 : y < side / 2 ? 0xFF000000 : 0x80000000;
         return m;
       }();
       g.push_mask_layer(mask.ptr(), {0, 0, side, side}, false, 255);
       g.fill_rect_color({0, 0, side, side}, blue);
       g.pop_layer();
     }},
    {"a radial gradient", white,
     [](gool::graphics& g, bool) {
       const float numbers[6] = {24, 24, 0, 0, 16, 16};
       tool::handle<gool::radial_brush> b(new gool::radial_brush(numbers));
       b->stops().push({red, 0});
       b->stops().push({blue, 1});
       g.fill_rect_brush({0, 0, side, side}, b.ptr());
     }},
    {"a picture tiled from an origin the destination does not start at", white,
     [](gool::graphics& g, bool) {
       g.tile_image(quarters().ptr(), {5, 7, 45, 41}, {0, 0});
       g.tile_image(quarters().ptr(), {0, 42, side, side}, {3, 40});
     }},
    {"a ring filled with a picture", white,
     [](gool::graphics& g, bool) {
       tool::handle<gool::path> ring = g.create_path();
       ring->set_even_odd(true);
       for (gool::rectf r : {gool::rectf{4, 4, 44, 44}, gool::rectf{12, 12, 36, 36}}) {
         ring->move_to({r.left, r.top});
         ring->line_to({r.right, r.top});
         ring->line_to({r.right, r.bottom});
         ring->line_to({r.left, r.bottom});
         ring->close_figure();
       }
       g.fill_path_image(ring.ptr(), quarters().ptr());
     }},
    {"a rectangle layer at half opacity", white,
     [](gool::graphics& g, bool) {
       g.push_rect_layer({8, 8, 40, 40}, 128);
       g.fill_rect_color({0, 0, side, side}, blue);
       g.pop_layer();
     }},
    {"nested layers", 0,
     [](gool::graphics& g, bool) {
       g.push_path_layer(circle(g, {20, 20}, 16).ptr(), 200);
       g.fill_rect_color({0, 0, side, side}, blue);
       g.push_path_layer(circle(g, {30, 30}, 12).ptr(), 128);
       g.fill_rect_color({0, 0, side, side}, green);
       g.pop_layer();
       g.pop_layer();
     }},
};

TEST_F(GdiplusPixelTable, BothSurfacesDrawTheSamePixels) {
  ASSERT_NE(app(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The keeping clear colour draws over what the bitmap held before.
    auto start = [&](auto draw_with) {
      tool::handle<gool::bitmap> b(new gool::bitmap({side, side}, true, true));
      b->fill(0xFF808000);
      draw_with(b.ptr());
      return b;
    };
    auto d2d = start([&](gool::bitmap* b) { draw_on(b, c.clear, [&](d2d::graphics& g) { c.paint(g, false); }); });
    auto gdiplus = start([&](gool::bitmap* b) { draw_gdiplus_on(b, c.clear, [&](gool::graphics& g) { c.paint(g, true); }); });
    int differing = 0;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        differing += !near(at(d2d.ptr(), x, y), at(gdiplus.ptr(), x, y), channel_tolerance);
        ASSERT_TRUE(within_neighbours(gdiplus.ptr(), d2d.ptr(), x, y, channel_tolerance) &&
                    within_neighbours(d2d.ptr(), gdiplus.ptr(), x, y, channel_tolerance))
            << "(" << x << ", " << y << "): Direct2D 0x" << std::hex << at(d2d.ptr(), x, y) << ", GDI+ 0x"
            << at(gdiplus.ptr(), x, y);
      }
    EXPECT_LE(differing, int(differing_share * side * side)) << differing << " pixels differ in place";
  }
}

}  // namespace
}  // namespace mswin::testing
