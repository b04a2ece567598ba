// The 2D affine transform (each output pixel sampled from the input through the inverse map,
// bilinearly or from the nearest pixel) and the composite and blend of two inputs.
#include <algorithm>
#include <cmath>

#include "d2d/effects/composite_operators.h"
#include "d2d/effects/effect_kinds.h"
#include "d2d/geometry/affine.h"

namespace winapi::d2d {
namespace {

// Resamples an image through an affine map, and lays one image over another with a cairo operator.
// Both renderers first clip the request to the bounds of the result, allocate the output for that
// target, and ask the graph only for the input pixels it needs. render_affine walks the output and
// maps each pixel back to the source, so no output pixel is left as a hole; render_composite lets
// cairo paint the two layers in order. An affine map takes a rectangle's extremes to its corners,
// so four points suffice for the bounds here.
pixel_rect mapped_bounds(const pixel_rect& r, const affine& m) {
  if (r.empty() || !m.is_finite()) return {};
  point corners[4] = {m.apply({double(r.left), double(r.top)}), m.apply({double(r.right), double(r.top)}),
                      m.apply({double(r.right), double(r.bottom)}), m.apply({double(r.left), double(r.bottom)})};
  double l = corners[0].x, t = corners[0].y, rt = l, b = t;
  for (point c : corners) {
    l = std::min(l, c.x), rt = std::max(rt, c.x);
    t = std::min(t, c.y), b = std::max(b, c.y);
  }
  return covering(l, t, rt, b);
}

// `area` must not be empty when `clamp` is set, as the upper limit would fall below the lower one.
// Without `clamp`, places outside read as transparent.
uint32_t pixel_at(const rendered_image& image, const pixel_rect& area, int64_t x, int64_t y, bool clamp) {
  if (clamp) {
    x = std::clamp(x, area.left, area.right - 1);
    y = std::clamp(y, area.top, area.bottom - 1);
  }
  if (x < area.left || x >= area.right || y < area.top || y >= area.bottom) return 0;
  return image.row(y)[x - image.x];
}

uint32_t bilinear(const rendered_image& image, const pixel_rect& area, double x, double y, bool clamp) {
  double fx = std::floor(x), fy = std::floor(y);
  // The fractions weigh the four neighbours. At x = 2.25 and a whole y, pixel 2 counts 0.75, pixel
  // 3 counts 0.25 and the row below nothing.
  double wx = x - fx, wy = y - fy;
  auto ix = int64_t(fx), iy = int64_t(fy);
  uint32_t p[4] = {pixel_at(image, area, ix, iy, clamp), pixel_at(image, area, ix + 1, iy, clamp),
                   pixel_at(image, area, ix, iy + 1, clamp), pixel_at(image, area, ix + 1, iy + 1, clamp)};
  double w[4] = {(1 - wx) * (1 - wy), wx * (1 - wy), (1 - wx) * wy, wx * wy};
  uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    double v = 0;
    for (int k = 0; k < 4; ++k) v += w[k] * ((p[k] >> (8 * c)) & 0xFF);
    out |= uint32_t(std::lround(std::clamp(v, 0.0, 255.0))) << (8 * c);
  }
  return out;
}

}  // namespace

HRESULT affine_bounds(const effect_values& v, const effect_graph& graph, int depth, pixel_rect& out) {
  pixel_rect input;
  HRESULT hr = graph.input_bounds(0, depth, input);
  out = mapped_bounds(input, affine::from(v.transform));
  return hr;
}

HRESULT render_affine(const effect_values& v, const effect_graph& graph, ID2D1Device* device, const pixel_rect& wanted,
                      int depth, rendered_image& out) {
  pixel_rect input;
  HRESULT hr = graph.input_bounds(0, depth, input);
  if (FAILED(hr)) return hr;
  affine m = affine::from(v.transform);
  // A map without an inverse cannot be sampled, so its target is empty and the output has no
  // pixels.
  pixel_rect target = m.invertible() ? intersect(wanted, mapped_bounds(input, m)) : pixel_rect{};
  if (!out.allocate(target)) return E_OUTOFMEMORY;
  if (target.empty()) return S_OK;
  affine back = m.inverse();
  // Bilinear sampling reads up to one pixel beyond the mapped area, hence the margin.
  pixel_rect needed = intersect(inflate(mapped_bounds(target, back), 1), input);
  if (needed.empty()) return S_OK;
  rendered_image source;
  hr = graph.render_input(0, device, needed, depth, source);
  if (FAILED(hr)) return hr;
  cairo_surface_flush(source.surface);
  // The source may cover more than was asked, as a bitmap hands out its whole surface.
  pixel_rect area = intersect(source.rect(), input);
  bool nearest = v.interpolation == D2D1_INTERPOLATION_MODE_NEAREST_NEIGHBOR;
  bool clamp = v.border_mode == D2D1_BORDER_MODE_HARD;
  for (int64_t y = target.top; y < target.bottom; ++y) {
    uint32_t* row = out.row(y);
    for (int64_t x = target.left; x < target.right; ++x) {
      // Samples at the pixel's centre. bilinear counts from centres at whole numbers, so 0.5 is
      // taken off again below; under the identity map each pixel then reads exactly itself.
      point s = back.apply({x + 0.5, y + 0.5});
      // Skipping leaves the pixel transparent and keeps the casts to int64_t defined.
      if (!finite(s)) continue;
      row[x - target.left] = nearest ? pixel_at(source, area, int64_t(std::floor(s.x)), int64_t(std::floor(s.y)), clamp)
                                     : bilinear(source, area, s.x - 0.5, s.y - 0.5, clamp);
    }
  }
  cairo_surface_mark_dirty(out.surface);
  return S_OK;
}

HRESULT render_composite(effect_kind kind, const effect_values& v, const effect_graph& graph, ID2D1Device* device,
                         const pixel_rect& wanted, int depth, rendered_image& out) {
  cairo_operator_t op;
  // The operator is settled first, so an unknown mode is refused before any input is rendered.
  bool known = kind == effect_kind::blend ? blend_operator(v.blend_mode, op) : composite_operator(v.composite_mode, op);
  if (!known) return E_INVALIDARG;
  pixel_rect below, above;
  HRESULT hr = graph.input_bounds(0, depth, below);
  if (SUCCEEDED(hr)) hr = graph.input_bounds(1, depth, above);
  if (FAILED(hr)) return hr;
  pixel_rect target = intersect(wanted, unite(below, above));
  if (!out.allocate(target)) return E_OUTOFMEMORY;
  if (target.empty()) return S_OK;
  cairo_t* cr = cairo_create(out.surface);
  // Input 0 lands with OVER on a transparent surface, which copies it as it is; only input 1 uses
  // the chosen operator.
  for (UINT32 input = 0; input < 2 && SUCCEEDED(hr); ++input) {
    // The whole target takes part: where input 1 is missing it is transparent, which
    // matters to the modes that change the destination there.
    cairo_set_operator(cr, input == 0 ? CAIRO_OPERATOR_OVER : op);
    rendered_image layer;
    pixel_rect part = intersect(target, input == 0 ? below : above);
    if (!part.empty()) hr = graph.render_input(input, device, part, depth, layer);
    // Leaves the loop rather than the function, so the cairo context is still destroyed.
    if (FAILED(hr)) break;
    // The offset moves the layer into the target's coordinates: a layer at x = 10 in a target
    // starting at 4 is drawn at 6. The context holds its own reference to the surface, so `layer`
    // may go out of scope after the paint.
    if (layer.surface)
      cairo_set_source_surface(cr, layer.surface, double(layer.x - target.left), double(layer.y - target.top));
    else
      cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(out.surface);
  return hr;
}

}  // namespace winapi::d2d
