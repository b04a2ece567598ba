// Gaussian blur and shadow. The blur is three box blurs per direction (a close match to the
// Gaussian), each a running sum, so its cost per pixel does not grow with the deviation. The
// deviation is capped at 250, Direct2D's own limit, and at the input's larger side, past which
// a wider blur looks the same; the work covers only the wanted part and its reach.
#include <algorithm>
#include <cmath>
#include <vector>

#include "d2d/effects/effect_kinds.h"

namespace winapi::d2d {
namespace {

double usable_deviation(float deviation, const pixel_rect& input) {
  if (!std::isfinite(deviation) || deviation <= 0) return 0;
  double largest = double(std::max(input.width(), input.height()));
  return std::min({double(deviation), 250.0, std::max(largest, 0.0)});
}

int64_t reach_of(double deviation) { return int64_t(std::ceil(3 * deviation)); }

// The radii of three boxes whose succession approximates a Gaussian of the deviation.
void box_radii(double deviation, int radii[3]) {
  double ideal = std::sqrt(12 * deviation * deviation / 3 + 1);
  int lower = int(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  int upper = lower + 2;
  double m_ideal = (12 * deviation * deviation - 3.0 * lower * lower - 12.0 * lower - 9) / (-4.0 * lower - 4);
  int m = int(std::lround(m_ideal));
  for (int i = 0; i < 3; ++i) radii[i] = ((i < m ? lower : upper) - 1) / 2;
}

// One box pass over `count` pixels `step` apart; beyond the ends the edge pixel repeats
// (clamp) or transparency lies (not clamp).
void box_line(uint32_t* line, int64_t count, int64_t step, int radius, bool clamp, std::vector<uint32_t>& copy) {
  if (radius <= 0 || count <= 0) return;
  copy.resize(size_t(count));
  for (int64_t i = 0; i < count; ++i) copy[size_t(i)] = line[i * step];
  auto at = [&](int64_t i) -> uint32_t {
    if (i >= 0 && i < count) return copy[size_t(i)];
    return clamp ? copy[size_t(i < 0 ? 0 : count - 1)] : 0;
  };
  uint32_t sum[4] = {0, 0, 0, 0};
  auto add = [&](uint32_t p, int sign) {
    for (int c = 0; c < 4; ++c) sum[c] += uint32_t(sign) * ((p >> (8 * c)) & 0xFF);
  };
  for (int64_t i = -radius; i <= radius; ++i) add(at(i), 1);
  uint32_t width = uint32_t(2 * radius + 1), half = width / 2;
  for (int64_t i = 0; i < count; ++i) {
    uint32_t p = 0;
    for (int c = 0; c < 4; ++c) p |= ((sum[c] + half) / width) << (8 * c);
    line[i * step] = p;
    add(at(i + radius + 1), 1);
    add(at(i - radius), -1);
  }
}

void blur_pixels(rendered_image& image, double deviation, bool clamp) {
  int radii[3];
  box_radii(deviation, radii);
  cairo_surface_flush(image.surface);
  int64_t width = cairo_image_surface_get_width(image.surface), height = cairo_image_surface_get_height(image.surface);
  int64_t stride = cairo_image_surface_get_stride(image.surface) / 4;
  auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image.surface));
  std::vector<uint32_t> copy;
  for (int radius : radii) {
    for (int64_t y = 0; y < height; ++y) box_line(data + y * stride, width, 1, radius, clamp, copy);
    for (int64_t x = 0; x < width; ++x) box_line(data + x, height, stride, radius, clamp, copy);
  }
  cairo_surface_mark_dirty(image.surface);
}

// The shadow's colour with the blurred alpha as its coverage, premultiplied.
void tint(rendered_image& image, const D2D1_VECTOR_4F& color) {
  auto unit = [](float v) { return std::isfinite(v) ? std::clamp(double(v), 0.0, 1.0) : 0.0; };
  double r = unit(color.x), g = unit(color.y), b = unit(color.z), a = unit(color.w);
  pixel_rect all = image.rect();
  for (int64_t y = all.top; y < all.bottom; ++y) {
    uint32_t* row = image.row(y);
    for (int64_t x = 0; x < all.width(); ++x) {
      double coverage = (row[x] >> 24) / 255.0 * a;
      auto byte = [&](double v) { return uint32_t(std::lround(v * coverage * 255)); };
      row[x] = byte(1) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
    }
  }
  cairo_surface_mark_dirty(image.surface);
}

}  // namespace

HRESULT blur_bounds(const effect_values& v, const effect_graph& graph, int depth, bool shadow, pixel_rect& out) {
  pixel_rect input;
  HRESULT hr = graph.input_bounds(0, depth, input);
  if (FAILED(hr)) return hr;
  bool hard = !shadow && v.border_mode == D2D1_BORDER_MODE_HARD;
  out = hard ? input : inflate(input, reach_of(usable_deviation(v.deviation, input)));
  return S_OK;
}

HRESULT render_blur(const effect_values& v, const effect_graph& graph, ID2D1Device* device, const pixel_rect& wanted,
                    int depth, bool shadow, rendered_image& out) {
  pixel_rect input;
  HRESULT hr = graph.input_bounds(0, depth, input);
  if (FAILED(hr)) return hr;
  double deviation = usable_deviation(v.deviation, input);
  int64_t reach = reach_of(deviation);
  bool hard = !shadow && v.border_mode == D2D1_BORDER_MODE_HARD;
  pixel_rect target = intersect(wanted, hard ? input : inflate(input, reach));
  if (target.empty()) return out.allocate({}) ? S_OK : E_OUTOFMEMORY;
  pixel_rect work = hard ? intersect(inflate(target, reach), input) : inflate(target, reach);
  rendered_image source, pixels;
  hr = graph.render_input(0, device, intersect(work, input), depth, source);
  if (FAILED(hr)) return hr;
  if (!pixels.allocate(work) || !out.allocate(target)) return E_OUTOFMEMORY;
  copy_region(source, pixels, work);
  if (deviation > 0) blur_pixels(pixels, deviation, hard);
  if (shadow) tint(pixels, v.color);
  copy_region(pixels, out, target);
  return S_OK;
}

}  // namespace winapi::d2d
