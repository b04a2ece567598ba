// GDI+ pens and shapes by their pixels: dashes, caps, pixel offset and smoothing, ellipses,
// pies against arcs, Bézier curves, polygons and batches of rectangles.
#include <gtest/gtest.h>

#include <utility>

#include "gdiplus_canvas.h"

using namespace Gdiplus;

namespace {

// The caller owns the pen and must delete it. Its red is opaque, so a fully covered pixel reads
// 0xFFFF0000 with or without premultiplied alpha.
GpPen* red_pen(REAL width) {
  GpSolidFill* brush = nullptr;
  GdipCreateSolidFill(0xFFFF0000, &brush);
  GpPen* pen = nullptr;
  EXPECT_EQ(GdipCreatePen2(brush, width, UnitWorld, &pen), Ok);
  GdipDeleteBrush(brush);  // the pen keeps its own copy
  return pen;
}

}  // namespace

TEST(GdiplusPens, DashesCapsAndWidthsPlaceTheirPixels) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. Each sets up the pen
    // before the line is drawn.
    void (*style)(GpPen*);
    REAL from_x;
    std::vector<int> on, off;
  };
  // The pen is 2 pixels wide and dashes are measured in widths. The dash style is therefore on for
  // 6 pixels and off for 2, which leaves x = 7 blank and starts again at 8. The array {1, 1} gives
  // 2 on and 2 off, so 1 and 5 are drawn while 3 and 7 are blank.
  const Case cases[] = {
      {"solid", [](GpPen*) {}, 0, {1, 7, 15}, {}},
      {"dash: three widths on, one off", [](GpPen* p) { GdipSetPenDashStyle(p, DashStyleDash); }, 0, {1, 4, 9}, {7}},
      {"custom dashes in widths",
       [](GpPen* p) {
         const REAL dashes[] = {1, 1};
         GdipSetPenDashArray(p, dashes, 2);
       },
       0,
       {1, 5},
       {3, 7}},
      {"flat cap", [](GpPen*) {}, 6, {7}, {4}},
      {"square cap reaches half the width out",
       [](GpPen* p) {
         // Half the width is 1 pixel, so a line from 6 begins at 5 with this cap, and 3 stays
         // blank.
         GdipSetPenStartCap(p, LineCapSquare);
         GdipSetPenEndCap(p, LineCapSquare);
       },
       6,
       {5},
       {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GdiplusCanvas canvas;
    GpPen* pen = red_pen(2);
    c.style(pen);
    EXPECT_EQ(GdipDrawLine(canvas.g, pen, c.from_x, 10, 16, 10), Ok);
    GdipDeletePen(pen);
    for (int x : c.on) EXPECT_EQ(canvas.at(x, 10), 0xFFFF0000u) << x;
    for (int x : c.off) EXPECT_EQ(canvas.at(x, 10), 0u) << x;
  }
}

// A dashed line reaching far past the device range is cut to what can be seen and keeps its
// dashes, in step with a line that starts where it does and stays in range (it drew solid).
TEST(GdiplusPens, AFarReachingDashedLineKeepsItsDashes) {
  GdiplusCanvas far, near;
  // The end also picks the start in the loop: beyond 1000 the line begins at -8e6, otherwise at
  // -8000. These are 1,000,000 and 1,000 dash periods, so both lines are at the start of a dash at
  // x = 0.
  const std::pair<GdiplusCanvas*, REAL> lines[] = {{&far, REAL(8e6)}, {&near, REAL(100)}};
  for (auto [canvas, to] : lines) {
    GpPen* pen = red_pen(2);
    GdipSetPenDashStyle(pen, DashStyleDash);
    // Both start a whole number of dash periods (8 pixels) left of the canvas.
    EXPECT_EQ(GdipDrawLine(canvas->g, pen, to > 1000 ? REAL(-8e6) : REAL(-8000), 10, to, 10), Ok);
    GdipDeletePen(pen);
  }
  // Two solid lines would agree at every pixel too, so at least one blank pixel has to be seen as
  // well.
  int gaps = 0;
  for (int x = 0; x < GdiplusCanvas::size; ++x) {
    EXPECT_EQ(far.at(x, 10), near.at(x, 10)) << x;
    gaps += far.at(x, 10) == 0;
  }
  EXPECT_GT(gaps, 0) << "not drawn solid";
}

TEST(GdiplusPens, RefuseBadSettingsAndKeepTheMiterLimit) {
  GpPen* pen = red_pen(1);
  // A dash of zero length makes the whole array invalid, even though the other entry is good.
  const REAL zero[] = {0, 1};
  EXPECT_EQ(GdipSetPenDashArray(pen, zero, 2), InvalidParameter);
  EXPECT_EQ(GdipSetPenMiterLimit(pen, 1), Ok);
  // Starts at 0 so that the 1 read back must have come from the pen.
  REAL limit = 0;
  GdipGetPenMiterLimit(pen, &limit);
  EXPECT_EQ(limit, 1);
  GdipDeletePen(pen);
  GpPen* none = nullptr;
  GpSolidFill* brush = nullptr;
  GdipCreateSolidFill(0xFF000000, &brush);
  // A negative width is refused, and so is the display unit with a good width. Neither call makes
  // a pen, so there is none to delete.
  EXPECT_EQ(GdipCreatePen2(brush, -1, UnitWorld, &none), InvalidParameter);
  EXPECT_EQ(GdipCreatePen2(brush, 1, UnitDisplay, &none), InvalidParameter);
  GdipDeleteBrush(brush);
}

TEST(GdiplusShapes, PixelOffsetAndSmoothingDecideTheEdges) {
  struct Case {
    PixelOffsetMode offset;
    SmoothingMode smoothing;
    // In high-speed mode a whole coordinate falls on a pixel's centre, so the corner covers half
    // of pixel (2, 2) each way. That is a quarter of it, and 255 / 4 is about 0x40 in both alpha
    // and premultiplied green. Half mode puts the edge on the pixel's border and fills it whole.
    uint32_t edge;  // pixel (2, 2) of a rectangle from (2, 2) to (6, 6)
  };
  for (const Case& c : {Case{PixelOffsetModeNone, SmoothingModeNone, 0xFF00FF00},
                        Case{PixelOffsetModeHalf, SmoothingModeAntiAlias, 0xFF00FF00},
                        Case{PixelOffsetModeHighSpeed, SmoothingModeAntiAlias, 0x40004000}}) {
    SCOPED_TRACE(int(c.offset) * 10 + int(c.smoothing));
    GdiplusCanvas canvas;
    GdipSetPixelOffsetMode(canvas.g, c.offset);
    GdipSetSmoothingMode(canvas.g, c.smoothing);
    canvas.fill_rect(0xFF00FF00, 2, 2, 4, 4);
    EXPECT_PRED3(near_color, canvas.at(2, 2), c.edge, 2);
    // A pixel well inside the rectangle is full in each mode, so only the edges may differ.
    EXPECT_EQ(canvas.at(4, 4), 0xFF00FF00u);
  }
}

TEST(GdiplusShapes, FillAndDrawTheirFigures) {
  struct Case {
    const char* name;
    GpStatus (*draw)(GpGraphics*, GpBrush*, GpPen*);
    std::vector<std::pair<int, int>> on, off;
  };
  // Angles run clockwise from the right, as y grows downwards: 0 to 90 is the lower right quarter
  // and 90 to 180 the lower left. The outline point (17, 17) lies on the arc at 45 degrees, as 10
  // + 10 * 0.707 is about 17.
  const Case cases[] = {
      {"ellipse", [](GpGraphics* g, GpBrush* b, GpPen*) { return GdipFillEllipse(g, b, 0, 0, 20, 20); },
       {{10, 10}, {1, 10}}, {{1, 1}}},
      {"pie outline has its radii",
       [](GpGraphics* g, GpBrush*, GpPen* p) { return GdipDrawPie(g, p, 0, 0, 20, 20, 0, 90); },
       {{15, 10}, {10, 15}, {20 - 3, 10 + 7}}, {{5, 10}}},
      {"open arc has none", [](GpGraphics* g, GpBrush*, GpPen* p) { return GdipDrawArc(g, p, 0, 0, 20, 20, 0, 90); },
       {{10, 20 - 1}, {20 - 1, 10}}, {{15, 10}, {10, 15}}},
      {"filled pie", [](GpGraphics* g, GpBrush* b, GpPen*) { return GdipFillPie(g, b, 0, 0, 20, 20, 90, 90); },
       {{6, 14}}, {{14, 14}, {6, 6}}},
      {"bezier", [](GpGraphics* g, GpBrush*, GpPen* p) { return GdipDrawBezier(g, p, 0, 0, 6, 6, 12, 12, 19, 19); },
       {{10, 10}}, {{10, 3}}},
      {"polygon path",
       [](GpGraphics* g, GpBrush* b, GpPen*) {
         GpPath* path = nullptr;
         GdipCreatePath(FillModeAlternate, &path);
         const GpPointF triangle[] = {{0, 0}, {19, 0}, {0, 19}};
         GdipAddPathPolygon(path, triangle, 3);
         // The status is kept in a variable so that the path can be deleted before it is returned.
         GpStatus status = GdipFillPath(g, b, path);
         GdipDeletePath(path);
         return status;
       },
       {{2, 2}}, {{17, 17}}},
      {"overlapping rectangles leave no hole",
       [](GpGraphics* g, GpBrush* b, GpPen*) {
         // The two share the square from (5, 5) to (10, 10). An even-odd fill of both together
         // would leave it blank, and (7, 7) checks that it is painted.
         const GpRect rects[] = {{0, 0, 10, 10}, {5, 5, 10, 10}};
         return GdipFillRectanglesI(g, b, rects, 2);
       },
       {{7, 7}, {2, 2}, {12, 12}}, {{12, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GdiplusCanvas canvas;
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(0xFFFF0000, &brush);
    GpPen* pen = red_pen(2);
    // Each case is handed both tools and uses the one its figure needs, so fills and outlines
    // share this loop.
    EXPECT_EQ(c.draw(canvas.g, brush, pen), Ok);
    GdipDeletePen(pen);
    GdipDeleteBrush(brush);
    for (auto [x, y] : c.on) EXPECT_EQ(canvas.at(x, y), 0xFFFF0000u) << x << "," << y;
    for (auto [x, y] : c.off) EXPECT_EQ(canvas.at(x, y), 0u) << x << "," << y;
  }
}

TEST(GdiplusShapes, CoordinatesThatAreNoNumbersDrawNothing) {
  GdiplusCanvas canvas;
  GpPen* pen = red_pen(2);
  // Both calls must report Ok: a coordinate that can't be placed leaves the figure out and isn't
  // an error.
  EXPECT_EQ(GdipDrawLine(canvas.g, pen, NAN, 0, 10, 10), Ok);
  EXPECT_EQ(GdipDrawEllipse(canvas.g, pen, 0, 0, INFINITY, 10), Ok);
  GdipDeletePen(pen);
  // The memory is read directly, so the whole canvas is checked and not just chosen points.
  for (uint32_t p : canvas.pixels) EXPECT_EQ(p, 0u);
}
