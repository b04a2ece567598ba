// What a path answers about itself: its bounds and whether its fill holds a point, through the
// Direct2D layer's geometry queries.
#include "d2d/geometry/queries.h"
#include "gdiplus/objects.h"

using namespace Gdiplus;

GpStatus WINGDIPAPI GdipGetPathWorldBounds(GpPath* path, GpRectF* bounds, const GpMatrix* matrix, const GpPen* pen) {
  if (!path || !bounds) return InvalidParameter;
  // Widening by a pen is not needed by the engine; refusing it keeps the answer honest.
  if (pen) return NotImplemented;
  winapi::d2d::bounds b = winapi::d2d::path_bounds(path->data, matrix ? matrix->m : winapi::d2d::affine{});
  if (b.empty()) {
    *bounds = {0, 0, 0, 0};
    return Ok;
  }
  *bounds = {REAL(b.left), REAL(b.top), REAL(b.right - b.left), REAL(b.bottom - b.top)};
  return Ok;
}

GpStatus WINGDIPAPI GdipIsVisiblePathPoint(GpPath* path, REAL x, REAL y, GpGraphics*, BOOL* result) {
  if (!path || !result) return InvalidParameter;
  auto lines = winapi::d2d::flatten(path->data, {}, 0.25);
  *result = winapi::d2d::fill_contains(lines, path->data.fill_mode, {x, y}) ? TRUE : FALSE;
  return Ok;
}
