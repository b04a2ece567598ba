// Images drawn onto a graphics: the source rectangle mapped onto the destination through the
// world transform, sampled bilinearly within the source rectangle (its edges padded, so that no
// pixel beside it bleeds in), faded by the attributes' alpha.
#include <cmath>

#include "d2d/canvas/device_path.h"
#include "d2d/canvas/part_pattern.h"
#include "gdiplus/objects.h"

using namespace Gdiplus;
using winapi::d2d::affine;

GpStatus WINGDIPAPI GdipCreateImageAttributes(GpImageAttributes** attributes) {
  if (!attributes) return InvalidParameter;
  *attributes = new GpImageAttributes;
  return Ok;
}

GpStatus WINGDIPAPI GdipDisposeImageAttributes(GpImageAttributes* attributes) {
  if (!attributes) return InvalidParameter;
  delete attributes;
  return Ok;
}

GpStatus WINGDIPAPI GdipSetImageAttributesColorMatrix(GpImageAttributes* attributes, ColorAdjustType, BOOL enable,
                                                      const ColorMatrix* colors, const ColorMatrix*, ColorMatrixFlags) {
  if (!attributes || (enable && !colors)) return InvalidParameter;
  if (!enable) {
    attributes->alpha = 1;
    return Ok;
  }
  for (int row = 0; row < 5; ++row)
    for (int column = 0; column < 5; ++column)
      if (!(row == 3 && column == 3) && colors->m[row][column] != (row == column ? 1.0f : 0.0f)) return NotImplemented;
  attributes->alpha = std::clamp(colors->m[3][3], 0.0f, 1.0f);
  return Ok;
}

GpStatus WINGDIPAPI GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dx, REAL dy, REAL dw, REAL dh,
                                          REAL sx, REAL sy, REAL sw, REAL sh, Unit source_unit,
                                          const GpImageAttributes* attributes, void*, void*) {
  if (!graphics || !image) return InvalidParameter;
  if (source_unit != UnitPixel) return NotImplemented;
  if (image->locked) return WrongState;
  for (REAL v : {dx, dy, dw, dh, sx, sy, sw, sh})
    if (!std::isfinite(v)) return Ok;
  if (sw < 0) sx += sw, sw = -sw, dx += dw, dw = -dw;
  if (sh < 0) sy += sh, sh = -sh, dy += dh, dh = -dh;
  // Only the part of the source inside the image is drawn, over its share of the destination.
  REAL left = std::max<REAL>(sx, 0), top = std::max<REAL>(sy, 0);
  REAL right = std::min<REAL>(sx + sw, REAL(image->width)), bottom = std::min<REAL>(sy + sh, REAL(image->height));
  if (!(right > left && bottom > top) || dw == 0 || dh == 0) return Ok;
  REAL kx = dw / sw, ky = dh / sh;
  dx += (left - sx) * kx, dy += (top - sy) * ky, dw = (right - left) * kx, dh = (bottom - top) * ky;
  // The whole pixels holding the part, their corner at the origin, to world space and on to the
  // device's pixel edges.
  int pl = int(std::floor(left)), pt = int(std::floor(top)), pr = int(std::ceil(right)), pb = int(std::ceil(bottom));
  affine part_to_world{kx, 0, 0, ky, dx + (pl - left) * kx, dy + (pt - top) * ky};
  cairo_surface_flush(image->surface);
  cairo_pattern_t* pattern =
      winapi::d2d::part_pattern(image->surface, pl, pt, pr, pb, part_to_world * graphics->to_pixels(), CAIRO_FILTER_GOOD);
  if (!pattern) return Ok;
  cairo_t* cr = graphics->cr;
  winapi::d2d::path_data area;
  area.add_rectangle({dx, dy, dx + dw, dy + dh});
  cairo_set_antialias(cr, graphics->antialiased() ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  if (!winapi::d2d::append_fill_path(cr, area, graphics->to_pixels())) {
    cairo_new_path(cr);
    cairo_pattern_destroy(pattern);
    return Ok;
  }
  cairo_save(cr);
  cairo_set_source(cr, pattern);
  cairo_clip(cr);
  cairo_paint_with_alpha(cr, attributes ? attributes->alpha : 1.0);
  cairo_restore(cr);
  cairo_pattern_destroy(pattern);
  return Ok;
}

GpStatus WINGDIPAPI GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dx, INT dy, INT dw, INT dh,
                                           INT sx, INT sy, INT sw, INT sh, Unit source_unit,
                                           const GpImageAttributes* attributes, void* abort, void* data) {
  return GdipDrawImageRectRect(graphics, image, REAL(dx), REAL(dy), REAL(dw), REAL(dh), REAL(sx), REAL(sy), REAL(sw),
                               REAL(sh), source_unit, attributes, abort, data);
}
