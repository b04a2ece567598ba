// Solid, line-gradient, path-gradient and texture brushes.
#include "d2d/geometry/queries.h"
#include "gdiplus/objects.h"

using namespace Gdiplus;

namespace {

// Creates brushes and edits their settings. The handle types share one structure, GpBrush, so
// functions meant for one kind check the type field before they touch its settings. Creation goes
// through make_brush, which allocates and publishes the brush, after which the caller fills in the
// fields of its kind. The gradient setters share set_blend and set_wrap, which differ between line
// and path gradients only in the type they expect.
GpStatus make_brush(GpBrush*& out, GpBrush** brush, BrushType type) {
  if (!brush) return InvalidParameter;
  out = new GpBrush;
  out->type = type;
  *brush = out;
  return Ok;
}

// Replaces the colours and positions together, after all checks, so a refused call leaves the old
// blend in place.
GpStatus set_blend(GpBrush* brush, BrushType type, const ARGB* colors, const REAL* positions, INT count) {
  if (!brush || brush->type != type || !colors || !positions || count < 2) return InvalidParameter;
  if (positions[0] != 0 || positions[count - 1] != 1) return InvalidParameter;
  // Positions may repeat, as in 0, 0.5, 0.5, 1, but not fall. The negated comparison refuses NaN
  // as well, which a plain less-than test would let through.
  for (INT i = 1; i < count; ++i)
    if (!(positions[i] >= positions[i - 1])) return InvalidParameter;
  brush->colors.assign(colors, colors + count);
  brush->positions.assign(positions, positions + count);
  return Ok;
}

// Relies on the wrap modes being consecutive values from tile to clamp.
bool valid_wrap(WrapMode wrap) { return wrap >= WrapModeTile && wrap <= WrapModeClamp; }

GpStatus set_wrap(GpBrush* brush, BrushType type, WrapMode wrap) {
  if (!brush || brush->type != type || !valid_wrap(wrap)) return InvalidParameter;
  brush->wrap = wrap;
  return Ok;
}

// A gradient brush running from the first colour to the second.
GpBrush* make_gradient(GpBrush** brush, BrushType type, ARGB first, ARGB last, WrapMode wrap) {
  GpBrush* b;
  // The status is not looked at, so callers must have refused a null brush pointer already;
  // otherwise b would stay unset.
  make_brush(b, brush, type);
  b->colors = {first, last};
  b->positions = {0, 1};
  b->wrap = wrap;
  return b;
}

}  // namespace

GpBrush& GpBrush::operator=(const GpBrush& other) {
  if (this == &other) return *this;
  // The copy shares the texture's pixels instead of duplicating them, and each brush holds its own
  // reference to the surface.
  cairo_surface_t* held = other.texture ? cairo_surface_reference(other.texture) : nullptr;
  cairo_surface_destroy(texture);
  type = other.type;
  color = other.color;
  from = other.from, to = other.to, centre = other.centre;
  box_origin = other.box_origin, box_size = other.box_size;
  colors = other.colors;
  positions = other.positions;
  wrap = other.wrap;
  transform = other.transform;
  texture = held;
  return *this;
}

GpStatus WINGDIPAPI GdipCreateSolidFill(ARGB color, GpSolidFill** brush) {
  GpBrush* b;
  GpStatus status = make_brush(b, brush, BrushTypeSolidColor);
  // On failure b was never set, so the status has to be tested first.
  if (status == Ok) b->color = color;
  return status;
}

GpStatus WINGDIPAPI GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color) {
  if (!brush || !color || brush->type != BrushTypeSolidColor) return InvalidParameter;
  *color = brush->color;
  return Ok;
}

GpStatus WINGDIPAPI GdipGetBrushType(GpBrush* brush, BrushType* type) {
  if (!brush || !type) return InvalidParameter;
  *type = brush->type;
  return Ok;
}

GpStatus WINGDIPAPI GdipDeleteBrush(GpBrush* brush) {
  if (!brush) return InvalidParameter;
  delete brush;
  return Ok;
}

GpStatus WINGDIPAPI GdipCreateLineBrush(const GpPointF* from, const GpPointF* to, ARGB color1, ARGB color2,
                                        WrapMode wrap, GpLineGradient** brush) {
  if (!brush) return InvalidParameter;
  *brush = nullptr;
  if (!from || !to || !valid_wrap(wrap)) return InvalidParameter;
  // Two equal points give the gradient no direction; the call fails with this status and the
  // caller's pointer stays null.
  if (from->X == to->X && from->Y == to->Y) return OutOfMemory;
  GpBrush* b = make_gradient(brush, BrushTypeLinearGradient, color1, color2, wrap);
  b->from = {from->X, from->Y};
  b->to = {to->X, to->Y};
  return Ok;
}

GpStatus WINGDIPAPI GdipSetLinePresetBlend(GpLineGradient* brush, const ARGB* colors, const REAL* positions,
                                           INT count) {
  return set_blend(brush, BrushTypeLinearGradient, colors, positions, count);
}

GpStatus WINGDIPAPI GdipSetLineWrapMode(GpLineGradient* brush, WrapMode wrap) {
  return set_wrap(brush, BrushTypeLinearGradient, wrap);
}

GpStatus WINGDIPAPI GdipMultiplyLineTransform(GpLineGradient* brush, const GpMatrix* matrix, MatrixOrder order) {
  if (!brush || !matrix || brush->type != BrushTypeLinearGradient) return InvalidParameter;
  // The order decides which side the new matrix multiplies from, which matters once scaling or
  // rotation meets translation. A value other than prepend counts as append.
  brush->transform = order == MatrixOrderPrepend ? matrix->m * brush->transform : brush->transform * matrix->m;
  return Ok;
}

GpStatus WINGDIPAPI GdipCreatePathGradientFromPath(const GpPath* path, GpPathGradient** brush) {
  if (!brush) return InvalidParameter;
  *brush = nullptr;
  if (!path) return InvalidParameter;
  // The brush keeps the box around the path, not its outline, so the path may change or go
  // afterwards.
  winapi::d2d::bounds box = winapi::d2d::path_bounds(path->data, {});
  if (box.empty()) return OutOfMemory;
  // Both ends start opaque white until a preset blend replaces them.
  GpBrush* b = make_gradient(brush, BrushTypePathGradient, 0xFFFFFFFF, 0xFFFFFFFF, WrapModeClamp);
  b->box_origin = {box.left, box.top};
  b->box_size = {box.right - box.left, box.bottom - box.top};
  // A box from (10, 20) to (50, 40) has origin (10, 20), size 40 by 20 and centre (30, 30).
  b->centre = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  return Ok;
}

GpStatus WINGDIPAPI GdipSetPathGradientPresetBlend(GpPathGradient* brush, const ARGB* colors, const REAL* positions,
                                                   INT count) {
  return set_blend(brush, BrushTypePathGradient, colors, positions, count);
}

GpStatus WINGDIPAPI GdipSetPathGradientCenterPoint(GpPathGradient* brush, const GpPointF* point) {
  if (!brush || !point || brush->type != BrushTypePathGradient) return InvalidParameter;
  // The point is not held to the box, and moving it leaves the box as it was.
  brush->centre = {point->X, point->Y};
  return Ok;
}

GpStatus WINGDIPAPI GdipSetPathGradientWrapMode(GpPathGradient* brush, WrapMode wrap) {
  return set_wrap(brush, BrushTypePathGradient, wrap);
}

GpStatus WINGDIPAPI GdipSetPathGradientTransform(GpPathGradient* brush, GpMatrix* matrix) {
  if (!brush || !matrix || brush->type != BrushTypePathGradient) return InvalidParameter;
  // Replaces the whole transform, unlike GdipMultiplyLineTransform, which combines with the
  // current one.
  brush->transform = matrix->m;
  return Ok;
}

GpStatus WINGDIPAPI GdipCreateTexture(GpImage* image, WrapMode wrap, GpTexture** brush) {
  if (!brush) return InvalidParameter;
  *brush = nullptr;
  if (!image || !valid_wrap(wrap)) return InvalidParameter;
  GpBrush* b;
  // The status can be ignored because the brush pointer was checked above.
  make_brush(b, brush, BrushTypeTextureFill);
  // The brush keeps a copy, as later drawing into the image leaves the brush as it was.
  cairo_surface_flush(image->surface);
  // The copy takes the image's own pixel format, so an image without alpha gives a texture without
  // alpha.
  b->texture = cairo_surface_create_similar_image(image->surface, cairo_image_surface_get_format(image->surface),
                                                  image->width, image->height);
  cairo_t* cr = cairo_create(b->texture);
  cairo_set_source_surface(cr, image->surface, 0, 0);
  // Source pixels replace the target's, alpha included, with no blending.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  // Drops the context's references to both surfaces; the brush's own keeps the texture alive.
  cairo_destroy(cr);
  b->wrap = wrap;
  return Ok;
}
