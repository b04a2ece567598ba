// Shapes drawn with a brush or a pen: each becomes figures in world space first.
#include "gdiplus/objects.h"

using namespace Gdiplus;
using winapi::d2d::path_data;

namespace {

// Turns each shape call into path data in world coordinates and passes it to the shared fill or
// stroke routine. The small helpers build the figures, and the local fill and stroke check the
// handles before dereferencing them. Shapes are therefore built even when a handle is null, and
// the call then fails without drawing. The path data is temporary and used only during the call,
// so nothing is kept between calls.
path_data rect_data(REAL x, REAL y, REAL width, REAL height) {
  path_data data;
  data.add_rectangle({x, y, x + width, y + height});
  return data;
}

// With pie the outline runs through the centre and is closed, and without it the arc stays open.
path_data arc_data(REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep, bool pie) {
  path_data data;
  data.figures.push_back(winapi::gdiplus::arc_figure(x, y, width, height, start, sweep, pie));
  return data;
}

GpStatus fill(GpGraphics* graphics, GpBrush* brush, const path_data& data) {
  // The one null check for graphics and brush that the filling functions share, so they need none
  // of their own.
  if (!graphics || !brush) return InvalidParameter;
  return winapi::gdiplus::fill(*graphics, *brush, data);
}

GpStatus stroke(GpGraphics* graphics, GpPen* pen, const path_data& data) {
  if (!graphics || !pen) return InvalidParameter;
  return winapi::gdiplus::stroke(*graphics, *pen, data);
}

}  // namespace

GpStatus WINGDIPAPI GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
  // Converting before rect_data adds x and width means that large integers cannot overflow, though
  // a float holds integers exactly only up to 16777216.
  return fill(graphics, brush, rect_data(REAL(x), REAL(y), REAL(width), REAL(height)));
}

GpStatus WINGDIPAPI GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  return fill(graphics, brush, rect_data(x, y, width, height));
}

GpStatus WINGDIPAPI GdipFillRectanglesI(GpGraphics* graphics, GpBrush* brush, const GpRect* rects, INT count) {
  // Checked here because the loop reads the array before the shared check runs.
  if (!rects || count <= 0) return InvalidParameter;
  path_data data;
  for (INT i = 0; i < count; ++i)
    data.add_rectangle({REAL(rects[i].X), REAL(rects[i].Y), REAL(rects[i].X) + REAL(rects[i].Width),
                        REAL(rects[i].Y) + REAL(rects[i].Height)});
  // Overlapping rectangles are one area, not holes.
  data.fill_mode = D2D1_FILL_MODE_WINDING;
  return fill(graphics, brush, data);
}

GpStatus WINGDIPAPI GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
  return stroke(graphics, pen, rect_data(x, y, width, height));
}

GpStatus WINGDIPAPI GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  // The ellipse is given by its bounding box: x = 10 and width = 40 put its centre at 30 with a
  // radius of 20.
  return fill(graphics, brush, winapi::gdiplus::ellipse_data(x, y, width, height));
}

GpStatus WINGDIPAPI GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
  return stroke(graphics, pen, winapi::gdiplus::ellipse_data(x, y, width, height));
}

GpStatus WINGDIPAPI GdipFillPie(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height,
                                REAL start, REAL sweep) {
  // Start and sweep are in degrees, and a positive sweep turns clockwise on a surface whose y axis
  // points down.
  return fill(graphics, brush, arc_data(x, y, width, height, start, sweep, true));
}

GpStatus WINGDIPAPI GdipDrawPie(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL start,
                                REAL sweep) {
  // The stroke covers the two straight sides as well as the arc.
  return stroke(graphics, pen, arc_data(x, y, width, height, start, sweep, true));
}

GpStatus WINGDIPAPI GdipDrawArc(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL start,
                                REAL sweep) {
  return stroke(graphics, pen, arc_data(x, y, width, height, start, sweep, false));
}

GpStatus WINGDIPAPI GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  path_data data;
  data.add_line({x1, y1}, {x2, y2});
  return stroke(graphics, pen, data);
}

GpStatus WINGDIPAPI GdipDrawBezier(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3,
                                   REAL y3, REAL x4, REAL y4) {
  winapi::d2d::figure f;
  f.start = {x1, y1};
  f.points = {{x2, y2}, {x3, y3}, {x4, y4}};
  // One curve segment uses up all three points, two control points and the end. Adding a point
  // without a matching entry here would break the pairing that other figures keep.
  f.cubic = {1};
  path_data data;
  data.figures.push_back(std::move(f));
  return stroke(graphics, pen, data);
}

GpStatus WINGDIPAPI GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path) {
  if (!path) return InvalidParameter;
  // Reads the path in place, so its fill mode applies and it can still be extended and drawn
  // again.
  return fill(graphics, brush, path->data);
}

GpStatus WINGDIPAPI GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path) {
  // The path is dereferenced to pass its data, so its null check cannot wait for the shared one.
  if (!path) return InvalidParameter;
  return stroke(graphics, pen, path->data);
}
