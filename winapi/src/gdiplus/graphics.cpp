// Graphics objects: over a device context's pixels, a printer's page or a bitmap's, with the rendering settings,
// saved states and clips kept beside one cairo context whose matrix stays the identity.
#include <cmath>

#include "d2d/canvas/device_path.h"
#include "gdiplus/objects.h"
#include "print/printer_dc.h"

using namespace Gdiplus;
using winapi::d2d::affine;

// Builds graphics objects over a printer page, a device context's bitmap or an image, and keeps
// their transforms, modes, clips and saved states. The cairo matrix is left alone: coordinates go
// through the world transform first and then the origin shift before they reach cairo. Clips
// intersect inside cairo, so widening one means resetting it and narrowing again to the visible
// rectangle. Saving pushes a record here and a cairo state together, and restoring must pop equal
// numbers of both.
affine GpGraphics::to_pixels() const { return world * affine::translation(origin.x, origin.y); }

affine GpGraphics::to_device() const {
  bool half = pixel_offset == PixelOffsetModeHighQuality || pixel_offset == PixelOffsetModeHalf;
  // Cairo puts pixel centres at halves. Without a half offset mode, world point (10, 20) under an
  // identity transform and zero origin becomes (10.5, 20.5), the centre of that pixel; with one it
  // stays on the pixel's corner.
  double shift = half ? 0 : 0.5;
  return to_pixels() * affine::translation(shift, shift);
}

bool GpGraphics::antialiased() const {
  // SmoothingModeNone lies between HighQuality and AntiAlias in the enumeration, so one threshold
  // cannot serve. The >= also takes in the value after AntiAlias, which the setter accepts.
  return smoothing == SmoothingModeHighQuality || smoothing >= SmoothingModeAntiAlias;
}

namespace {

GpStatus make_graphics(cairo_surface_t* surface, GpGraphics** graphics) {
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return OutOfMemory;
  auto* g = new GpGraphics;
  // The cairo context takes its own reference to the surface, so a caller that created the surface
  // still has to drop its own.
  g->cr = cairo_create(surface);
  g->visible = {0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
  *graphics = g;
  return Ok;
}

// Intersects with the current clip, so it can only narrow. It reads visible, which therefore has
// to be set first.
void clip_to_visible(GpGraphics& g) {
  const RECT& v = g.visible;
  cairo_rectangle(g.cr, v.left, v.top, v.right - v.left, v.bottom - v.top);
  cairo_clip(g.cr);
}

// A printer's page: drawn in device pixels from the printable area's corner, and clipped to it.
GpStatus make_page_graphics(const winapi::print::page_target& page, GpGraphics** graphics) {
  GpStatus status = make_graphics(page.surface, graphics);
  // The page's surface reference is given up here on success and failure alike; after success the
  // graphics' cairo context keeps the surface alive.
  cairo_surface_destroy(page.surface);
  if (status != Ok) return status;
  (*graphics)->origin = {double(page.origin.x), double(page.origin.y)};
  (*graphics)->visible = page.visible;
  clip_to_visible(**graphics);
  return Ok;
}

}  // namespace

GpStatus WINGDIPAPI GdipCreateFromHDC(HDC hdc, GpGraphics** graphics) {
  if (!graphics) return InvalidParameter;
  *graphics = nullptr;
  winapi::print::page_target page;
  // Printer contexts are tried first; the rest of the function handles contexts backed by a
  // bitmap.
  if (winapi::print::page_of(hdc, page)) return make_page_graphics(page, graphics);
  winapi::gdi::dc_surface target;
  if (!winapi::gdi::surface_of(hdc, target)) return InvalidParameter;
  if (!target.bitmap->top_down) return NotImplemented;
  winapi::gdi::bitmap_object& b = *target.bitmap;
  // This surface borrows the bitmap's memory and does not own it. The graphics holds the bitmap
  // through dc_bitmap, and its destructor destroys the cairo context before that member is
  // released.
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(b.row(0), CAIRO_FORMAT_ARGB32, b.width, b.height, b.stride);
  GpStatus status = make_graphics(surface, graphics);
  cairo_surface_destroy(surface);
  if (status != Ok) return status;
  (*graphics)->dc_bitmap = target.bitmap;
  (*graphics)->origin = {double(target.state.viewport.x), double(target.state.viewport.y)};
  (*graphics)->visible = target.clip;
  // Has to follow the assignment of visible, which make_graphics had set to the whole surface.
  clip_to_visible(**graphics);
  return Ok;
}

GpStatus WINGDIPAPI GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics) {
  if (!graphics) return InvalidParameter;
  *graphics = nullptr;
  if (!image) return InvalidParameter;
  if (image->locked) return WrongState;
  // No clip is needed: the origin stays at zero and visible is the whole surface.
  return make_graphics(image->surface, graphics);
}

GpStatus WINGDIPAPI GdipDeleteGraphics(GpGraphics* graphics) {
  if (!graphics) return InvalidParameter;
  // Pending drawing must reach the pixel memory, which others read directly, while the context
  // still exists.
  cairo_surface_flush(cairo_get_target(graphics->cr));
  delete graphics;
  return Ok;
}

GpStatus WINGDIPAPI GdipSetPageUnit(GpGraphics* graphics, Unit unit) {
  if (!graphics) return InvalidParameter;
  // Pixels are the only page unit of the layer's surfaces.
  return unit == UnitPixel ? Ok : NotImplemented;
}

// The quality is accepted and has no effect; interpolation mode and text rendering hint are
// treated the same way.
GpStatus WINGDIPAPI GdipSetCompositingQuality(GpGraphics* graphics, CompositingQuality) {
  return graphics ? Ok : InvalidParameter;
}

GpStatus WINGDIPAPI GdipSetPixelOffsetMode(GpGraphics* graphics, PixelOffsetMode mode) {
  if (!graphics || mode < PixelOffsetModeDefault || mode > PixelOffsetModeHalf) return InvalidParameter;
  graphics->pixel_offset = mode;
  return Ok;
}

GpStatus WINGDIPAPI GdipSetSmoothingMode(GpGraphics* graphics, SmoothingMode mode) {
  if (!graphics || mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias + 1) return InvalidParameter;
  graphics->smoothing = mode;
  return Ok;
}

GpStatus WINGDIPAPI GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode) {
  if (!graphics || !mode) return InvalidParameter;
  *mode = graphics->smoothing;
  return Ok;
}

GpStatus WINGDIPAPI GdipSetInterpolationMode(GpGraphics* graphics, InterpolationMode) {
  return graphics ? Ok : InvalidParameter;
}

GpStatus WINGDIPAPI GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint) {
  return graphics ? Ok : InvalidParameter;
}

GpStatus WINGDIPAPI GdipGraphicsClear(GpGraphics* graphics, ARGB color) {
  if (!graphics) return InvalidParameter;
  cairo_t* cr = graphics->cr;
  cairo_save(cr);
  // SOURCE replaces pixels, alpha included, so clearing to a transparent colour erases; the
  // default operator would blend it and change nothing. The current clip still limits the paint,
  // and the restore brings back the operator and source.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  GpBrush solid;
  solid.color = color;
  winapi::gdiplus::set_source(cr, solid, *graphics);
  cairo_paint(cr);
  cairo_restore(cr);
  return Ok;
}

GpStatus WINGDIPAPI GdipSaveGraphics(GpGraphics* graphics, GraphicsState* state) {
  if (!graphics || !state) return InvalidParameter;
  *state = graphics->next_token++;
  graphics->saved_states.push_back({*state, graphics->world, graphics->smoothing, graphics->pixel_offset});
  // Cairo's state carries the clip, which the record pushed above does not hold.
  cairo_save(graphics->cr);
  return Ok;
}

GpStatus WINGDIPAPI GdipRestoreGraphics(GpGraphics* graphics, GraphicsState state) {
  if (!graphics) return InvalidParameter;
  auto& saved = graphics->saved_states;
  // Searches from the newest state down; i ends as the one-based position of the match, or 0 for
  // an unknown token, which changes nothing and still returns Ok.
  size_t i = saved.size();
  while (i > 0 && saved[i - 1].token != state) --i;
  if (i == 0) return Ok;
  const GpGraphics::saved& s = saved[i - 1];
  graphics->world = s.world;
  graphics->smoothing = s.smoothing;
  graphics->pixel_offset = s.pixel_offset;
  // Unwinds the matching state and the newer ones. With tokens 1, 2 and 3 saved, restoring 2 gives
  // i = 2, runs cairo_restore twice and leaves only token 1. The fields are copied out before the
  // resize because s refers into the vector.
  for (size_t n = saved.size(); n >= i; --n) cairo_restore(graphics->cr);
  saved.resize(i - 1);
  return Ok;
}

GpStatus WINGDIPAPI GdipBeginContainer2(GpGraphics* graphics, GraphicsContainer* state) {
  return GdipSaveGraphics(graphics, state);
}

GpStatus WINGDIPAPI GdipEndContainer(GpGraphics* graphics, GraphicsContainer state) {
  return GdipRestoreGraphics(graphics, state);
}

GpStatus WINGDIPAPI GdipSetClipPath(GpGraphics* graphics, GpPath* path, CombineMode mode) {
  if (!graphics || !path || (mode != CombineModeReplace && mode != CombineModeIntersect)) return InvalidParameter;
  cairo_t* cr = graphics->cr;
  // Replacing starts again from the visible rectangle, so the new clip cannot reach beyond it.
  if (mode == CombineModeReplace) GdipResetClip(graphics);
  // If the path cannot be appended, an empty one is left, and clipping to it shuts out all later
  // drawing.
  if (!winapi::d2d::append_fill_path(cr, path->data, graphics->to_pixels())) cairo_new_path(cr);
  // Without antialiasing a pixel is either inside the clip or outside, never partly covered.
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_fill_rule(cr, path->data.fill_mode == D2D1_FILL_MODE_WINDING ? CAIRO_FILL_RULE_WINDING
                                                                          : CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr);
  return Ok;
}

GpStatus WINGDIPAPI GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height, CombineMode mode) {
  GpPath rect;
  // Converted before adding, so a large x plus width cannot overflow INT.
  rect.data.add_rectangle({float(x), float(y), float(x) + float(width), float(y) + float(height)});
  return GdipSetClipPath(graphics, &rect, mode);
}

GpStatus WINGDIPAPI GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height, CombineMode mode) {
  GpPath rect;
  rect.data.add_rectangle({x, y, x + width, y + height});
  return GdipSetClipPath(graphics, &rect, mode);
}

GpStatus WINGDIPAPI GdipResetClip(GpGraphics* graphics) {
  if (!graphics) return InvalidParameter;
  cairo_reset_clip(graphics->cr);
  clip_to_visible(*graphics);
  return Ok;
}

GpStatus WINGDIPAPI GdipGetClipBoundsI(GpGraphics* graphics, GpRect* rect) {
  if (!graphics || !rect) return InvalidParameter;
  double x0, y0, x1, y1;
  cairo_clip_extents(graphics->cr, &x0, &y0, &x1, &y1);
  // The extents come in device pixels because cairo's matrix is the identity, so they are mapped
  // back to world space here.
  affine back = graphics->to_pixels();
  if (!back.invertible()) return InvalidParameter;
  back = back.inverse();
  double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  // A rotation or flip can make any corner the extreme one, so the four are all mapped and their
  // bounding box is taken. It is then rounded outward: under a world scale of 2, pixels 10 to 101
  // map to 5 to 50.5, giving a left of 5 and a width of 46.
  for (winapi::d2d::point corner : {winapi::d2d::point{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}) {
    winapi::d2d::point p = back.apply(corner);
    left = std::min(left, p.x), right = std::max(right, p.x);
    top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  }
  *rect = {INT(std::floor(left)), INT(std::floor(top)), INT(std::ceil(right) - std::floor(left)),
           INT(std::ceil(bottom) - std::floor(top))};
  return Ok;
}
