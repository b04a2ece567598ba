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
// (clamp) or transparency lies (not clamp). The line is copied with `radius` pixels of what lies
// beyond on each side, so that the running sum reads a plain array.
void box_line(uint32_t* line, int64_t count, int64_t step, int radius, bool clamp, std::vector<uint32_t>& copy) {
  if (radius <= 0 || count <= 0) return;
  copy.assign(size_t(count + 2 * radius + 1), 0);
  uint32_t* in = copy.data() + radius;
  for (int64_t i = 0; i < count; ++i) in[i] = line[i * step];
  if (clamp) {
    std::fill(copy.data(), in, in[0]);
    std::fill(in + count, copy.data() + copy.size(), in[count - 1]);
  }
  uint32_t sum[4] = {0, 0, 0, 0};
  for (int64_t i = -radius; i <= radius; ++i)
    for (int c = 0; c < 4; ++c) sum[c] += (in[i] >> (8 * c)) & 0xFF;
  uint32_t width = uint32_t(2 * radius + 1), half = width / 2;
  for (int64_t i = 0; i < count; ++i) {
    uint32_t p = 0, entering = in[i + radius + 1], leaving = in[i - radius];
    for (int c = 0; c < 4; ++c) {
      p |= ((sum[c] + half) / width) << (8 * c);
      sum[c] += ((entering >> (8 * c)) & 0xFF) - ((leaving >> (8 * c)) & 0xFF);
    }
    line[i * step] = p;
  }
}

// The smallest rectangle of `within` (image coordinates) outside which every pixel is transparent.
pixel_rect inked_part(const uint32_t* data, int64_t stride, const pixel_rect& within) {
  pixel_rect ink{within.right, within.bottom, within.left, within.top};
  for (int64_t y = within.top; y < within.bottom; ++y) {
    const uint32_t* row = data + y * stride;
    int64_t left = within.left, right = within.right;
    while (left < right && !row[left]) ++left;
    if (left == right) continue;
    while (!row[right - 1]) --right;
    ink = {std::min(ink.left, left), std::min(ink.top, y), std::max(ink.right, right), y + 1};
  }
  return ink;
}

// Pixels beyond `input` (image coordinates) are transparent. A box pass leaves transparent what
// lies beyond its radius from the ink (a clamped end repeats a transparent pixel unless the ink
// reaches it): each pass covers only the lines that the ink reaches and only that span of
// them, and widens the ink by its radius along its direction, so that a wide blur of a small
// drawing costs its reach, not the square of it.
void blur_pixels(rendered_image& image, double deviation, bool clamp, const pixel_rect& input) {
  int radii[3];
  box_radii(deviation, radii);
  cairo_surface_flush(image.surface);
  int64_t width = cairo_image_surface_get_width(image.surface), height = cairo_image_surface_get_height(image.surface);
  int64_t stride = cairo_image_surface_get_stride(image.surface) / 4;
  auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image.surface));
  pixel_rect ink = inked_part(data, stride, intersect(input, {0, 0, width, height}));
  std::vector<uint32_t> copy;
  for (int radius : radii) {
    if (ink.empty()) break;
    pixel_rect reached = intersect(inflate(ink, std::max(radius, 0)), {0, 0, width, height});
    for (int64_t y = ink.top; y < ink.bottom; ++y)
      box_line(data + y * stride + reached.left, reached.width(), 1, radius, clamp, copy);
    ink.left = reached.left, ink.right = reached.right;
    for (int64_t x = ink.left; x < ink.right; ++x)
      box_line(data + reached.top * stride + x, reached.height(), stride, radius, clamp, copy);
    ink.top = reached.top, ink.bottom = reached.bottom;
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
  if (deviation > 0) {
    pixel_rect drawn = intersect(work, input);
    blur_pixels(pixels, deviation, hard,
                {drawn.left - work.left, drawn.top - work.top, drawn.right - work.left, drawn.bottom - work.top});
  }
  if (shadow) tint(pixels, v.color);
  copy_region(pixels, out, target);
  return S_OK;
}

}  // namespace winapi::d2d
