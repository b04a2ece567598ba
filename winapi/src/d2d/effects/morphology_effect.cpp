// Morphology: each channel becomes the greatest (dilate) or least (erode) value under a kernel
// of up to 100 x 100 pixels, done as a horizontal then a vertical pass; beyond the input lies
// transparency, so dilation grows the image by half the kernel.
#include <algorithm>
#include <vector>

#include "d2d/effects/effect_kinds.h"

namespace winapi::d2d {
namespace {

// Computes dilation and erosion of the wanted part of the input in a scratch surface.
// render_morphology clips the request to morphology_bounds, grows it by the kernel's radius,
// fetches that much input, runs morphology_line over the rows and then the columns, and copies the
// middle to the output. The kernel size is clamped to 1 to 100 and halved rounding down, so 5
// gives a radius of 2, 100 gives 49, and 1 leaves the axis unchanged.
int morphology_radius(UINT32 kernel) { return int(std::clamp<UINT32>(kernel, 1, 100) - 1) / 2; }

pixel_rect morphology_grown(const pixel_rect& r, int rx, int ry) {
  if (r.empty()) return r;
  return {r.left - rx, r.top - ry, r.right + rx, r.bottom + ry};
}

// One pass over `count` pixels `step` apart.
void morphology_line(uint32_t* line, int64_t count, int64_t step, int radius, bool dilate, std::vector<uint32_t>& copy) {
  if (radius <= 0 || count <= 0) return;
  // The line is overwritten in place, so neighbours must be read from a copy of the old values.
  copy.resize(size_t(count));
  for (int64_t i = 0; i < count; ++i) copy[size_t(i)] = line[i * step];
  for (int64_t i = 0; i < count; ++i) {
    uint32_t out = 0;
    // Channels are treated apart. Premultiplied colour stays at or below alpha, as this holds for
    // the greatest and the least of values that each obey it.
    for (int c = 0; c < 4; ++c) {
      uint32_t best = dilate ? 0 : 255;
      for (int64_t k = i - radius; k <= i + radius; ++k) {
        // Places past the ends count as 0. With radius 1, the values 10, 200, 30 dilate to 200,
        // 200, 200 and erode to 0, 10, 0.
        uint32_t v = k >= 0 && k < count ? (copy[size_t(k)] >> (8 * c)) & 0xFF : 0;
        best = dilate ? std::max(best, v) : std::min(best, v);
      }
      out |= best << (8 * c);
    }
    line[i * step] = out;
  }
}

}  // namespace

HRESULT morphology_bounds(const effect_values& v, const effect_graph& graph, int depth, pixel_rect& out) {
  pixel_rect input;
  HRESULT hr = graph.input_bounds(0, depth, input);
  if (FAILED(hr)) return hr;
  bool dilate = v.morphology_mode == D2D1_MORPHOLOGY_MODE_DILATE;
  out = dilate ? morphology_grown(input, morphology_radius(v.kernel_width), morphology_radius(v.kernel_height)) : input;
  return S_OK;
}

HRESULT render_morphology(const effect_values& v, const effect_graph& graph, ID2D1Device* device,
                          const pixel_rect& wanted, int depth, rendered_image& out) {
  pixel_rect bounds, input;
  HRESULT hr = morphology_bounds(v, graph, depth, bounds);
  if (SUCCEEDED(hr)) hr = graph.input_bounds(0, depth, input);
  if (FAILED(hr)) return hr;
  int rx = morphology_radius(v.kernel_width), ry = morphology_radius(v.kernel_height);
  bool dilate = v.morphology_mode == D2D1_MORPHOLOGY_MODE_DILATE;
  pixel_rect target = intersect(wanted, bounds);
  if (target.empty()) return out.allocate({}) ? S_OK : E_OUTOFMEMORY;
  // The margin holds the neighbours that the target's edge pixels need. Pixels in the margin
  // itself come out incomplete, as their own neighbours are cut off, and are not copied out.
  pixel_rect work = morphology_grown(target, rx, ry);
  rendered_image source, pixels;
  pixel_rect needed = intersect(work, input);
  if (!needed.empty()) {
    hr = graph.render_input(0, device, needed, depth, source);
    if (FAILED(hr)) return hr;
  }
  if (!pixels.allocate(work) || !out.allocate(target)) return E_OUTOFMEMORY;
  if (source.surface) copy_region(source, pixels, work);
  cairo_surface_flush(pixels.surface);
  int64_t width = work.width(), height = work.height();
  // Cairo's stride is in bytes; as a count of pixels it is the step from one row to the next in a
  // column.
  int64_t stride = cairo_image_surface_get_stride(pixels.surface) / 4;
  auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(pixels.surface));
  std::vector<uint32_t> copy;
  for (int64_t y = 0; y < height; ++y) morphology_line(data + y * stride, width, 1, rx, dilate, copy);
  for (int64_t x = 0; x < width; ++x) morphology_line(data + x, height, stride, ry, dilate, copy);
  cairo_surface_mark_dirty(pixels.surface);
  copy_region(pixels, out, target);
  return S_OK;
}

}  // namespace winapi::d2d
