// The GDI+ surface in pixels: clearing and keeping a bitmap, states and clips with the layers
// counted in them, the drawing offset, fill and stroke settings with the pen made from them,
// gradients at their edges, shapes and dashed runs.
#include <gdiplus.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "windows.h"

#include "gool/brush.h"
#include "platform/windows/gdi/path.h"
#include "platform/windows/gdiplus_surface_fixture.h"
#include "support/thread_cpu_time.h"

namespace mswin::testing {
namespace {

class GdiplusSurface : public GdiplusSurfaceFixture {};

constexpr float no_position = std::numeric_limits<float>::infinity();

TEST_F(GdiplusSurface, ClearColoursClearOrKeepTheBitmap) {
  struct Case {
    const char* name;
    gool::argb clear;
    gool::argb expected;
  };
  const Case cases[] = {
      {"the keeping colour keeps the pixels", 0x00AFAFAF, blue},
      {"transparent clears", 0, 0},
      {"an opaque colour fills", red, red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = draw_gdiplus(6, 6, blue, [](gool::graphics&) {});
    uint32_t before = b->get_generation();
    draw_gdiplus_on(b.ptr(), c.clear, [](gool::graphics& g) { g.fill_rect_color({0, 0, 2, 2}, green); });
    EXPECT_PIXEL(b.ptr(), 4, 4, c.expected);
    EXPECT_PIXEL(b.ptr(), 1, 1, green);
    EXPECT_NE(b->get_generation(), before);
  }
}

// Windows and printers draw through a device context, popups through a GDI+ bitmap of their own.
TEST_F(GdiplusSurface, SurfacesOverADeviceContextAndAGdiplusBitmap) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, -8, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, section);
  {
    tool::handle<gdi::graphics> g = gdi::graphics::create_for_dc(dc);
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->is_transparent_target());
    g->fill_rect_color({1, 1, 3, 3}, red);
  }
  EXPECT_EQ(static_cast<const uint32_t*>(bits)[2 * 8 + 2], red);
  EXPECT_EQ(static_cast<const uint32_t*>(bits)[5 * 8 + 5], 0u);
  EXPECT_FALSE(gdi::graphics::create_for_dc(nullptr));
  DeleteDC(dc);
  DeleteObject(section);

  uint32_t pixels[16];
  std::fill(std::begin(pixels), std::end(pixels), blue);
  tool::handle<gdi::bitmap_object> bitmap(new gdi::bitmap_object);
  ASSERT_EQ(GdipCreateBitmapFromScan0(4, 4, 16, Gdiplus::PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(pixels),
                                      bitmap->slot()),
            Gdiplus::Ok);
  {
    tool::handle<gdi::graphics> g = gdi::graphics::create_for_bitmap(bitmap, 0x80000000);
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->is_transparent_target());
    EXPECT_EQ(g->clip_box, (gool::rect{0, 0, 4, 4}));
    g->fill_rect_color({0, 0, 1, 1}, red);
  }
  EXPECT_EQ(pixels[0], red);
  EXPECT_EQ(pixels[15], 0x80000000u);  // always cleared, even a colour another surface would keep
}

TEST_F(GdiplusSurface, ClipsSaveStateAndPopTheLayersCountedInThem) {
  auto b = draw_gdiplus(10, 10, white, [](gool::graphics& g) {
    g.restore_state();  // nothing saved: nothing happens
    EXPECT_EQ(g.state_depth(), 0);
    g.push_clip_rect({0, 0, 5, 10});
    EXPECT_EQ(g.state_depth(), 1);
    g.begin_filter_layer({0, 0, 10, 10}, 255, nullptr);  // not realised here: nothing opens
    EXPECT_EQ(g.layer_depth(), 0);
    tool::handle<gool::path> p = g.create_path();
    p->add_rect({0, 0, 10, 10});
    g.push_path_layer(p.ptr(), 255);
    ++g.layer_count_ref().layer_count;
    g.fill_rect_color({0, 0, 10, 10}, red);
    g.pop_clip();
    EXPECT_EQ(g.layer_depth(), 0);
    EXPECT_EQ(g.state_depth(), 0);
    g.fill_rect_color({0, 8, 10, 10}, blue);
  });
  EXPECT_PIXEL(b.ptr(), 2, 2, red);
  EXPECT_PIXEL(b.ptr(), 7, 2, white);
  EXPECT_PIXEL(b.ptr(), 7, 9, blue);
}

TEST_F(GdiplusSurface, TheOffsetAddsUpAndMovesTheClipBox) {
  auto b = draw_gdiplus(40, 40, white, [](gool::graphics& g) {
    g.set_offset({10, 10});
    g.set_offset({10, 10});
    EXPECT_EQ(g.clip_box, (gool::rect{-20, -20, 20, 20}));
    EXPECT_FLOAT_EQ(g.get_transform().dx, 20);
    g.fill_rect_color({0, 0, 5, 5}, red);
  });
  EXPECT_PIXEL(b.ptr(), 22, 22, red);
  EXPECT_PIXEL(b.ptr(), 12, 12, white);
}

TEST_F(GdiplusSurface, FillAndStrokeSettings) {
  auto b = draw_gdiplus(40, 20, white, [](gool::graphics& g) {
    g.set_fill_color(0x80FF0000);
    EXPECT_EQ(g.get_fill_color(), std::optional<gool::argb>(0x80FF0000));
    g.set_fill_color(0);
    EXPECT_EQ(g.get_fill_color(), std::nullopt);
    g.rectangle({0, 0}, {10, 10}, true, false);  // no fill: nothing
    g.set_fill_linear_gradient(linear_gradient({0, 0}, {10, 0}, {{red, 0}, {blue, 1}}).ptr());
    EXPECT_EQ(g.get_fill_color(), std::nullopt);
    // Dashes (4, 2) at width 2 are kept as (2, 1) widths: at width 4 they are 8 on, 4 off.
    g.set_stroke_color(black);
    g.set_stroke_width(2);
    const float dashes[] = {4, 2};
    g.set_dash_pattern({dashes, 2}, 0);
    g.set_stroke_width(4);
    g.set_line_join(0, 10);
    float limit = 0;
    GdipGetPenMiterLimit(static_cast<gdi::graphics&>(g).current_pen(), &limit);
    EXPECT_EQ(limit, 1.0f);
    g.draw_line({0, 14}, {40, 14});
  });
  EXPECT_PIXEL(b.ptr(), 5, 5, white);
  for (int x : {1, 6, 13, 18}) EXPECT_PIXEL(b.ptr(), x, 14, black);
  for (int x : {9, 10, 21}) EXPECT_PIXEL(b.ptr(), x, 14, white);
}

TEST_F(GdiplusSurface, GradientsAtTheirEdges) {
  struct Case {
    const char* name;
    tool::handle<gool::brush> brush;
    std::vector<std::pair<int, gool::argb>> at;  // x on row 5, colour
  };
  float zero_radii[6] = {10, 5, 0, 0, 0, 0};
  tool::handle<gool::radial_brush> flat(new gool::radial_brush(zero_radii));
  flat->stops().push({red, 0});
  flat->stops().push({blue, 1});
  const Case cases[] = {
      {"coincident points fill with the last stop", linear_gradient({10, 0}, {10, 0}, {{red, 0}, {blue, 1}}).ptr(),
       {{2, blue}, {18, blue}}},
      {"unset positions: a sharp edge at the start point",
       linear_gradient({10, 0}, {15, 0}, {{red, no_position}, {blue, no_position}}).ptr(), {{8, red}, {12, blue}, {19, blue}}},
      {"a gradient between its ends, the end colours beyond", linear_gradient({5, 0}, {15, 0}, {{red, 0}, {blue, 1}}).ptr(),
       {{1, red}, {19, blue}}},
      {"zero radii fill with the last stop", flat.ptr(), {{1, blue}, {10, blue}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = draw_gdiplus(20, 10, white, [&](gool::graphics& g) { g.fill_rect_brush({0, 0, 20, 10}, c.brush.ptr()); });
    for (auto [x, colour] : c.at) EXPECT_PIXEL(b.ptr(), x, 5, colour);
  }
}

TEST_F(GdiplusSurface, ShapesAndDashedRuns) {
  auto b = draw_gdiplus(60, 40, white, [](gool::graphics& g) {
    g.set_stroke_color(black);
    g.set_stroke_width(1);
    // The fill flag without a fill: an open arc, no chord through the centre.
    g.arc({10, 10}, {8, 8}, 0, 3.1415926f, true, true);
    g.polygon({}, true, true);
    g.set_fill_color(red);
    g.rectangle({30, 0}, {5, 5}, true, false);
    // Dashes 2 long every 4 along 0..22: spread so that the first starts at 0 and the last ends at 22.
    g.draw_dashes_vertical({50, 0, 52, 22}, blue, 2);
    g.draw_dashes_vertical({55, 0, 57, 22}, 0x000000FF, 2);  // no alpha: nothing
  });
  EXPECT_PIXEL(b.ptr(), 10, 18, black);  // the arc's lowest point
  EXPECT_PIXEL(b.ptr(), 10, 10, white);  // no pie edge
  // The rectangle sits half a pixel in: (30.5, 0.5) to (35.5, 5.5).
  EXPECT_PIXEL(b.ptr(), 31, 1, red);
  EXPECT_PIXEL(b.ptr(), 35, 5, red);
  EXPECT_PIXEL(b.ptr(), 30, 0, white);
  for (int y : {0, 1, 4, 8, 12, 16, 20, 21}) EXPECT_PIXEL(b.ptr(), 50, y, blue);
  for (int y : {2, 3, 18, 22}) EXPECT_PIXEL(b.ptr(), 50, y, white);
  EXPECT_PIXEL(b.ptr(), 55, 0, white);
}

// A run four million pixels long, seen at its end, where the last spaces are a pixel wider: what
// is seen is drawn, at the cost of what is seen.
TEST_F(GdiplusSurface, ALongDashedRunCostsWhatIsSeen) {
  double begun = test_support::thread_cpu_seconds();
  auto b = draw_gdiplus(4, 10, white, [](gool::graphics& g) {
    g.translate({0, -3999990});
    g.draw_dashes_vertical({0, 0, 2, 4000009}, blue, 2);
  });
  EXPECT_LT(test_support::thread_cpu_seconds() - begun, 2.0);
  // A million dashes every 4 from 4, the last three spaces 5: dashes at 3999992 and 3999997.
  for (int y = 0; y < 10; ++y) {
    SCOPED_TRACE(y);
    EXPECT_PIXEL(b.ptr(), 1, y, y == 2 || y == 3 || y == 7 || y == 8 ? blue : white);
  }
}

TEST_F(GdiplusSurface, ImagesDrawOnlyTheirOwnPixels) {
  tool::handle<gool::bitmap> source(new gool::bitmap({4, 4}, true, true));
  source->fill(0xFF00FF00);
  auto b = draw_gdiplus(20, 20, white, [&](gool::graphics& g) {
    // A source twice the image's size over 16 pixels: the image's share is the top-left 8.
    g.draw_image_opacity(source.ptr(), {0, 0, 16, 16}, {0, 0, 8, 8}, 255);
    g.draw_image_opacity(source.ptr(), {16, 16, 20, 20}, {0, 0, 4, 4}, 128);
  });
  EXPECT_PIXEL(b.ptr(), 7, 7, 0xFF00FF00);
  EXPECT_PIXEL(b.ptr(), 9, 9, white);
  EXPECT_TRUE(near(at(b.ptr(), 18, 18), 0xFF7FFF7F, 3)) << std::hex << at(b.ptr(), 18, 18);
}

}  // namespace
}  // namespace mswin::testing
