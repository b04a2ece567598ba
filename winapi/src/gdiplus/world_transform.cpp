// Matrices and the world transform. A prepended matrix applies before the current transform.
#include <cmath>

#include "gdiplus/objects.h"

using namespace Gdiplus;
using winapi::d2d::affine;

namespace {

// Creates matrices, edits the world transform of a graphics and maps points through it. The
// translate, scale, rotate and multiply calls each build a matrix and leave the product to
// combine_world, where the left factor applies first. With a current scale of 2, prepending a
// translation of 10 sends 0 to 20, while appending it sends 0 to 10. Matrices are copied in and
// out, so a matrix handle can be changed or deleted without touching the graphics.
GpStatus combine_world(GpGraphics* graphics, const affine& m, MatrixOrder order) {
  if (!graphics || (order != MatrixOrderPrepend && order != MatrixOrderAppend)) return InvalidParameter;
  graphics->world = order == MatrixOrderPrepend ? m * graphics->world : graphics->world * m;
  return Ok;
}

}  // namespace

GpStatus WINGDIPAPI GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy, GpMatrix** matrix) {
  if (!matrix) return InvalidParameter;
  *matrix = new GpMatrix{{m11, m12, m21, m22, dx, dy}};
  return Ok;
}

GpStatus WINGDIPAPI GdipDeleteMatrix(GpMatrix* matrix) {
  if (!matrix) return InvalidParameter;
  delete matrix;
  return Ok;
}

GpStatus WINGDIPAPI GdipGetMatrixElements(const GpMatrix* matrix, REAL* e) {
  if (!matrix || !e) return InvalidParameter;
  const affine& m = matrix->m;
  // Writes six values in the order GdipCreateMatrix2 takes them, so e needs room for six.
  for (double v : {m.a, m.b, m.c, m.d, m.e, m.f}) *e++ = REAL(v);
  return Ok;
}

GpStatus WINGDIPAPI GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix) {
  if (!graphics || !matrix) return InvalidParameter;
  graphics->world = matrix->m;
  return Ok;
}

GpStatus WINGDIPAPI GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix) {
  if (!graphics || !matrix) return InvalidParameter;
  matrix->m = graphics->world;
  return Ok;
}

GpStatus WINGDIPAPI GdipMultiplyWorldTransform(GpGraphics* graphics, const GpMatrix* matrix, MatrixOrder order) {
  // Must come before matrix->m is read, since combine_world checks only the graphics and the
  // order.
  if (!matrix) return InvalidParameter;
  return combine_world(graphics, matrix->m, order);
}

GpStatus WINGDIPAPI GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy, MatrixOrder order) {
  return combine_world(graphics, affine::translation(dx, dy), order);
}

GpStatus WINGDIPAPI GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, MatrixOrder order) {
  return combine_world(graphics, affine::scaling(sx, sy), order);
}

GpStatus WINGDIPAPI GdipRotateWorldTransform(GpGraphics* graphics, REAL degrees, MatrixOrder order) {
  double r = double(degrees) * winapi::d2d::pi / 180, c = std::cos(r), s = std::sin(r);
  // At 90 degrees c is 0 and s is 1, so (1, 0) goes to (0, 1), clockwise where y points down.
  return combine_world(graphics, {c, s, -s, c, 0, 0}, order);
}

GpStatus WINGDIPAPI GdipTransformPoints(GpGraphics* graphics, CoordinateSpace to, CoordinateSpace from,
                                        GpPointF* points, INT count) {
  if (!graphics || !points || count <= 0) return InvalidParameter;
  // Page and device space count as one because pixels are the only page unit, and the graphics'
  // origin is not added.
  auto device = [](CoordinateSpace s) { return s == CoordinateSpacePage || s == CoordinateSpaceDevice; };
  if (to < CoordinateSpaceWorld || to > CoordinateSpaceDevice || from < CoordinateSpaceWorld ||
      from > CoordinateSpaceDevice)
    return InvalidParameter;
  if (device(to) == device(from)) return Ok;
  affine m = graphics->world;
  if (device(from)) {
    // Tested before the loop, so a failing call leaves the points untouched.
    if (!m.invertible()) return InvalidParameter;
    m = m.inverse();
  }
  for (INT i = 0; i < count; ++i) {
    // Each point is read in full before it is overwritten, so the array is converted in place.
    winapi::d2d::point p = m.apply({points[i].X, points[i].Y});
    points[i] = {REAL(p.x), REAL(p.y)};
  }
  return Ok;
}
