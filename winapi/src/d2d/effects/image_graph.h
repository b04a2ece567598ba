// Rendering images for DrawImage: a bitmap is its own pixels; an effect's output is computed
// from its inputs for the part that is wanted only, so the cost follows what is drawn.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "d2d1_1.h"

namespace winapi::d2d {

// Whole pixels of an image's own space; coordinates are kept within +-2^30.
struct pixel_rect {
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
  int64_t width() const { return right - left; }
  int64_t height() const { return bottom - top; }
};

pixel_rect intersect(const pixel_rect& a, const pixel_rect& b);
pixel_rect unite(const pixel_rect& a, const pixel_rect& b);
pixel_rect inflate(const pixel_rect& r, int64_t by);
// The pixels covering a rectangle of real coordinates, clamped to the kept range.
pixel_rect covering(double left, double top, double right, double bottom);

// Rendered pixels of an image: premultiplied ARGB32 covering [x, x + width) x [y, y + height)
// of the image's space; transparent beyond.
struct rendered_image {
  cairo_surface_t* surface = nullptr;
  int64_t x = 0, y = 0;

  rendered_image() = default;
  rendered_image(const rendered_image&) = delete;
  rendered_image& operator=(const rendered_image&) = delete;
  rendered_image(rendered_image&& other) noexcept;
  rendered_image& operator=(rendered_image&& other) noexcept;
  ~rendered_image();

  // A new transparent surface for the rectangle; false when memory runs out.
  bool allocate(const pixel_rect& r);
  pixel_rect rect() const;
  uint32_t* row(int64_t image_y) const;  // the row at image y, pixel x at [image_x - x]
};

// Copies the pixels of `from` that lie in `region` into `to` (where it covers them).
void copy_region(const rendered_image& from, rendered_image& to, const pixel_rect& region);

// What every part of an image graph answers.
class image_node {
 public:
  virtual ~image_node() = default;
  // Where the image may have pixels that are not transparent.
  virtual HRESULT bounds(int depth, pixel_rect& out) const = 0;
  // Renders at least `wanted` (clipped to the bounds).
  virtual HRESULT render(ID2D1Device* device, const pixel_rect& wanted, int depth, rendered_image& out) const = 0;
};

// Graphs deeper than this are refused as cyclic.
inline constexpr int deepest_graph = 32;

HRESULT image_bounds(ID2D1Image* image, int depth, pixel_rect& out);
HRESULT render_image(ID2D1Image* image, ID2D1Device* device, const pixel_rect& wanted, int depth, rendered_image& out);

// A new effect of a built-in class on the device; REGDB_E_CLASSNOTREG for a class the layer lacks.
HRESULT create_effect(ID2D1Factory* factory, ID2D1Device* device, REFCLSID effect_id, ID2D1Effect** effect);

}  // namespace winapi::d2d
