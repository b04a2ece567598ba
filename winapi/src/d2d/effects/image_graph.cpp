// Rectangles of pixels, rendered images, and the dispatch between bitmaps and effect outputs.
#include "d2d/effects/image_graph.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "d2d/objects/bitmap.h"

namespace winapi::d2d {
namespace {

// Finds the bounds and pixels of an image, whether it is a bitmap or a node that computes its
// output, and supplies the rectangles and surfaces this work is done in. image_bounds and
// render_image answer for bitmaps themselves and pass other images on to their node with the depth
// raised by one, which ends a cyclic graph. Rectangles are half-open and in the image's own space;
// a rendered_image carries the offset that ties its surface to that space. This limit leaves room
// for 64-bit sums and products of coordinates.
constexpr int64_t kept_range = int64_t(1) << 30;

// Clamps before the cast, because converting a double beyond the range of int64_t is undefined.
// NaN would pass through the clamp, so callers must exclude it.
int64_t keep_in_range(double v) { return int64_t(std::clamp(v, double(-kept_range), double(kept_range))); }

}  // namespace

// Disjoint inputs give an inverted rectangle: [0, 10) and [20, 30) give left 20, right 10. Check
// empty() before using its width.
pixel_rect intersect(const pixel_rect& a, const pixel_rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

pixel_rect unite(const pixel_rect& a, const pixel_rect& b) {
  // An empty rectangle must add nothing; otherwise a default one would stretch the result to the
  // origin.
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

pixel_rect inflate(const pixel_rect& r, int64_t by) {
  if (r.empty()) return r;
  return {std::max(r.left - by, -kept_range), std::max(r.top - by, -kept_range), std::min(r.right + by, kept_range),
          std::min(r.bottom + by, kept_range)};
}

pixel_rect covering(double left, double top, double right, double bottom) {
  // Written as negations so that NaN, which fails every comparison, also yields the empty
  // rectangle. Infinite edges pass and are clamped below.
  if (!(left <= right) || !(top <= bottom)) return {};
  return {keep_in_range(std::floor(left)), keep_in_range(std::floor(top)), keep_in_range(std::ceil(right)),
          keep_in_range(std::ceil(bottom))};
}

rendered_image::rendered_image(rendered_image&& other) noexcept
    : surface(std::exchange(other.surface, nullptr)), x(other.x), y(other.y) {}

rendered_image& rendered_image::operator=(rendered_image&& other) noexcept {
  // The old surface goes to `other`, whose destructor releases it.
  std::swap(surface, other.surface);
  x = other.x;
  y = other.y;
  return *this;
}

rendered_image::~rendered_image() {
  if (surface) cairo_surface_destroy(surface);
}

bool rendered_image::allocate(const pixel_rect& r) {
  if (surface) cairo_surface_destroy(surface);
  surface = nullptr;
  // Checked before the casts to int. The area limit of 2^28 pixels is 1 GiB at four bytes each.
  if (r.width() > int64_t(INT32_MAX / 4) || r.height() > int64_t(INT32_MAX / 4) || r.width() * r.height() > (int64_t(1) << 28))
    return false;
  x = r.left;
  y = r.top;
  surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::max<int64_t>(r.width(), 0)),
                                       int(std::max<int64_t>(r.height(), 0)));
  // On failure cairo returns a surface in an error state, not null, so the status must be asked.
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) return true;
  cairo_surface_destroy(surface);
  surface = nullptr;
  return false;
}

pixel_rect rendered_image::rect() const {
  if (!surface) return {};
  return {x, y, x + cairo_image_surface_get_width(surface), y + cairo_image_surface_get_height(surface)};
}

uint32_t* rendered_image::row(int64_t image_y) const {
  unsigned char* data = cairo_image_surface_get_data(surface);
  return reinterpret_cast<uint32_t*>(data + (image_y - y) * cairo_image_surface_get_stride(surface));
}

void copy_region(const rendered_image& from, rendered_image& to, const pixel_rect& region) {
  // Clipping to both images keeps each row's memcpy inside its buffers.
  pixel_rect r = intersect(intersect(region, from.rect()), to.rect());
  if (r.empty()) return;
  cairo_surface_flush(from.surface);
  cairo_surface_flush(to.surface);
  for (int64_t y = r.top; y < r.bottom; ++y)
    std::memcpy(to.row(y) + (r.left - to.x), from.row(y) + (r.left - from.x), size_t(r.width()) * 4);
  cairo_surface_mark_dirty(to.surface);
}

HRESULT image_bounds(ID2D1Image* image, int depth, pixel_rect& out) {
  if (depth > deepest_graph) return D2DERR_CYCLIC_GRAPH;
  if (auto* b = as<bitmap_object>(image)) {
    D2D1_SIZE_U size = b->GetPixelSize();
    out = {0, 0, int64_t(size.width), int64_t(size.height)};
    return S_OK;
  }
  if (auto* node = as<const image_node>(image)) return node->bounds(depth + 1, out);
  return E_INVALIDARG;
}

HRESULT render_image(ID2D1Image* image, ID2D1Device* device, const pixel_rect& wanted, int depth, rendered_image& out) {
  if (depth > deepest_graph) return D2DERR_CYCLIC_GRAPH;
  if (auto* b = as<bitmap_object>(image)) {
    if (b->device() != device) return D2DERR_WRONG_RESOURCE_DOMAIN;
    // The bitmap's own surface serves: it covers all of its bounds.
    cairo_surface_flush(b->surface());
    if (cairo_image_surface_get_format(b->surface()) == CAIRO_FORMAT_ARGB32) {
      // Drops any earlier surface and sets the offset to 0, 0. The result then shares the bitmap's
      // pixels through a reference, so whoever receives it must not write to them.
      out = rendered_image{};
      out.surface = cairo_surface_reference(b->surface());
      return S_OK;
    }
    // Alpha ignored: copied as opaque pixels.
    D2D1_SIZE_U size = b->GetPixelSize();
    if (!out.allocate({0, 0, int64_t(size.width), int64_t(size.height)})) return E_OUTOFMEMORY;
    cairo_t* cr = cairo_create(out.surface);
    cairo_set_source_surface(cr, b->surface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out.surface);
    return S_OK;
  }
  if (auto* node = as<const image_node>(image)) return node->render(device, wanted, depth + 1, out);
  return E_INVALIDARG;
}

}  // namespace winapi::d2d
