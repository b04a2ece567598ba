// Drawing bitmaps and images. A bitmap's source rectangle is drawn onto the destination
// rectangle through a pattern that never samples outside the source (its edge pixels extend);
// an effect's output is rendered for the part of it that the clip lets through.
#include <cmath>

#include "d2d/canvas/canvas.h"
#include "d2d/canvas/device_path.h"
#include "d2d/canvas/part_pattern.h"
#include "d2d/effects/image_graph.h"
#include "d2d/objects/bitmap.h"
#include "d2d/objects/command_list.h"

namespace winapi::d2d {
namespace {

bool finite_rect(const D2D1_RECT_F& r) {
  return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom);
}

// Paints the source (already set) over the rectangle of user space.
void paint_rect(cairo_t* cr, const D2D1_RECT_F& r, const affine& to_device, double opacity) {
  cairo_identity_matrix(cr);
  bool drawn;
  if (to_device.axis_aligned()) {
    drawn = append_device_rect(cr, to_device.apply({r.left, r.top}), to_device.apply({r.right, r.bottom}));
  } else {
    drawn = append_fill_path(cr, figures_of(r), to_device);
  }
  if (!drawn) return;
  if (opacity >= 1) return (void)cairo_fill(cr);
  cairo_save(cr);
  cairo_clip(cr);
  cairo_paint_with_alpha(cr, opacity);
  cairo_restore(cr);
}

}  // namespace

void canvas::draw_bitmap(ID2D1Bitmap* bitmap, const D2D1_RECT_F* destination, float opacity, cairo_filter_t filter,
                         const D2D1_RECT_F* source) {
  if (!ready()) return;
  auto* b = as<bitmap_object>(bitmap);
  if (!b) return fail(E_INVALIDARG);
  if (b->device() != device()) return fail(D2DERR_WRONG_RESOURCE_DOMAIN);
  if (b->surface() == surface_) return fail(D2DERR_BITMAP_BOUND_AS_TARGET);
  D2D1_SIZE_F size = b->GetSize();
  D2D1_RECT_F dest = destination ? *destination : D2D1_RECT_F{0, 0, size.width, size.height};
  D2D1_RECT_F src = source ? *source : D2D1_RECT_F{0, 0, size.width, size.height};
  if (!finite_rect(dest) || !finite_rect(src) || !std::isfinite(opacity)) return;
  // The source in pixels, kept inside the bitmap.
  double sx = b->dpi_x() / 96.0, sy = b->dpi_y() / 96.0;
  D2D1_SIZE_U pixels = b->GetPixelSize();
  double l = std::clamp(src.left * sx, 0.0, double(pixels.width)), r = std::clamp(src.right * sx, 0.0, double(pixels.width));
  double t = std::clamp(src.top * sy, 0.0, double(pixels.height)), bt = std::clamp(src.bottom * sy, 0.0, double(pixels.height));
  if (!(r > l && bt > t) || dest.right == dest.left || dest.bottom == dest.top) return;
  // Pixel space of the source part to user space: onto the destination rectangle.
  int pl = int(std::floor(l)), pt = int(std::floor(t)), pr = int(std::ceil(r)), pb = int(std::ceil(bt));
  affine part_to_user = affine::translation(pl - l, pt - t) *
                        affine::scaling((dest.right - dest.left) / (r - l), (dest.bottom - dest.top) / (bt - t)) *
                        affine::translation(dest.left, dest.top);
  cairo_pattern_t* pattern = part_pattern(b->surface(), pl, pt, pr, pb, part_to_user * to_device(), filter);
  if (!pattern) return;
  // Pattern matrices here map device space: the matrix a stroke or a glyph run left behind
  // would move the picture.
  cairo_identity_matrix(cr_);
  cairo_set_source(cr_, pattern);
  cairo_set_antialias(cr_, cairo_antialias());
  paint_rect(cr_, dest, to_device(), std::clamp(double(opacity), 0.0, 1.0));
  cairo_pattern_destroy(pattern);
  check_status();
}

void canvas::draw_image(ID2D1Image* image, const D2D1_POINT_2F* offset, const D2D1_RECT_F* image_rect,
                        cairo_filter_t filter, cairo_operator_t op, bool unbounded) {
  if (!ready()) return;
  if (!image) return fail(E_INVALIDARG);
  point at = offset ? point{offset->x, offset->y} : point{};
  if (image_rect && !finite_rect(*image_rect)) return;
  if (!finite(at)) return;
  // Image space to user space: the rectangle's corner (or the origin) onto the offset.
  point corner = image_rect ? point{image_rect->left, image_rect->top} : point{};
  affine image_to_user = affine::translation(at.x - corner.x, at.y - corner.y);
  affine m = image_to_user * to_device();
  if (!m.invertible()) return;
  // The part of the image the clip lets through, in device space as the pattern's matrix.
  cairo_identity_matrix(cr_);
  double x1, y1, x2, y2;
  cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
  affine back = m.inverse();
  // A command list's recording has no edge: without a clip, all of the image may show.
  pixel_rect wanted{-(int64_t(1) << 40), -(int64_t(1) << 40), int64_t(1) << 40, int64_t(1) << 40};
  if (std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2)) {
    point c[4] = {back.apply({x1, y1}), back.apply({x2, y1}), back.apply({x2, y2}), back.apply({x1, y2})};
    double l = c[0].x, t = c[0].y, r = l, b = t;
    for (point p : c) l = std::min(l, p.x), r = std::max(r, p.x), t = std::min(t, p.y), b = std::max(b, p.y);
    wanted = inflate(covering(l, t, r, b), 1);
  }
  if (image_rect) wanted = intersect(wanted, covering(image_rect->left, image_rect->top, image_rect->right, image_rect->bottom));
  pixel_rect bounds;
  HRESULT hr = image_bounds(image, 0, bounds);
  if (FAILED(hr)) return fail(hr);
  wanted = intersect(wanted, bounds);
  rendered_image pixels;
  auto* list = as<command_list_object>(image);
  if (list) hr = list->replayed(device(), pixels);
  else if (!wanted.empty()) hr = render_image(image, device(), wanted, 0, pixels);
  if (FAILED(hr)) return fail(hr);
  cairo_set_operator(cr_, op);
  if (!pixels.surface) {
    // Nothing of the image shows: only the modes that reach outside it change anything.
    if (unbounded) cairo_set_source_rgba(cr_, 0, 0, 0, 0), cairo_paint(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    return check_status();
  }
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(pixels.surface);
  affine to_pattern = back * affine::translation(-double(pixels.x), -double(pixels.y));
  cairo_matrix_t pm;
  cairo_matrix_init(&pm, to_pattern.a, to_pattern.b, to_pattern.c, to_pattern.d, to_pattern.e, to_pattern.f);
  cairo_pattern_set_matrix(pattern, &pm);
  cairo_pattern_set_filter(pattern, filter);
  cairo_set_source(cr_, pattern);
  D2D1_RECT_F drawn{float(wanted.left), float(wanted.top), float(wanted.right), float(wanted.bottom)};
  cairo_set_antialias(cr_, cairo_antialias());
  // cairo's own unbounded operators reach outside a filled shape, but its source copy stays
  // inside it: an unbounded copy paints the whole clip.
  if (unbounded && op == CAIRO_OPERATOR_SOURCE)
    cairo_paint(cr_);
  else
    paint_rect(cr_, drawn, m, 1);
  cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
  cairo_pattern_destroy(pattern);
  check_status();
}

}  // namespace winapi::d2d
