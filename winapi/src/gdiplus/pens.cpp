// Pens: a copy of a brush with a width, caps, a join, a miter limit and dashes.
#include <cmath>

#include "gdiplus/objects.h"

using namespace Gdiplus;

// Creates pens and checks each property before storing it, so a refused call leaves the pen as it
// was. Nothing is drawn here: the stored values are read when a stroke is made. Dash lengths and
// the dash offset are kept in pen widths and scaled only then.
GpStatus WINGDIPAPI GdipCreatePen2(GpBrush* brush, REAL width, Unit unit, GpPen** pen) {
  if (!pen) return InvalidParameter;
  *pen = nullptr;
  // Writing the test as !(width >= 0) refuses NaN as well as negative widths.
  if (!brush || !(width >= 0) || !std::isfinite(width) || (unit != UnitWorld && unit != UnitPixel))
    return InvalidParameter;
  auto* p = new GpPen;
  // The pen owns this copy, so the caller may change or delete the brush afterwards.
  p->brush = *brush;
  p->width = width;
  *pen = p;
  return Ok;
}

GpStatus WINGDIPAPI GdipDeletePen(GpPen* pen) {
  if (!pen) return InvalidParameter;
  delete pen;
  return Ok;
}

namespace {

bool valid_cap(LineCap cap) { return cap >= LineCapFlat && cap <= LineCapTriangle; }

}  // namespace

GpStatus WINGDIPAPI GdipSetPenStartCap(GpPen* pen, LineCap cap) {
  if (!pen || !valid_cap(cap)) return InvalidParameter;
  pen->start_cap = cap;
  return Ok;
}

GpStatus WINGDIPAPI GdipSetPenEndCap(GpPen* pen, LineCap cap) {
  if (!pen || !valid_cap(cap)) return InvalidParameter;
  pen->end_cap = cap;
  return Ok;
}

GpStatus WINGDIPAPI GdipSetPenLineJoin(GpPen* pen, LineJoin join) {
  if (!pen || join < LineJoinMiter || join > LineJoinMiterClipped) return InvalidParameter;
  pen->join = join;
  return Ok;
}

GpStatus WINGDIPAPI GdipSetPenMiterLimit(GpPen* pen, REAL limit) {
  if (!pen || !std::isfinite(limit)) return InvalidParameter;
  // A limit of 0.5 is stored as 1, and reading it back gives 1.
  pen->miter_limit = std::max<REAL>(limit, 1);
  return Ok;
}

GpStatus WINGDIPAPI GdipGetPenMiterLimit(GpPen* pen, REAL* limit) {
  if (!pen || !limit) return InvalidParameter;
  *limit = pen->miter_limit;
  return Ok;
}

GpStatus WINGDIPAPI GdipSetPenDashStyle(GpPen* pen, DashStyle style) {
  if (!pen || style < DashStyleSolid || style > DashStyleCustom) return InvalidParameter;
  // The custom array is kept when a named style is chosen, so returning to DashStyleCustom uses it
  // again.
  pen->dash_style = style;
  return Ok;
}

GpStatus WINGDIPAPI GdipSetPenDashArray(GpPen* pen, const REAL* dashes, INT count) {
  if (!pen || !dashes || count <= 0) return InvalidParameter;
  // The whole array is checked before assign, so one bad entry leaves the old dashes in place.
  for (INT i = 0; i < count; ++i)
    if (!(dashes[i] > 0) || !std::isfinite(dashes[i])) return InvalidParameter;
  pen->dashes.assign(dashes, dashes + count);
  pen->dash_style = DashStyleCustom;
  return Ok;
}

GpStatus WINGDIPAPI GdipSetPenDashOffset(GpPen* pen, REAL offset) {
  if (!pen || !std::isfinite(offset)) return InvalidParameter;
  // In pen widths: an offset of 1.5 on a pen of width 4 starts 6 units into the pattern.
  pen->dash_offset = offset;
  return Ok;
}
