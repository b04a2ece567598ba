// Colour matrix, hue rotation and saturation: each a 5x4 matrix applied as [R G B A 1] x M,
// on straight colour (premultiplied pixels are divided by their alpha first) unless a colour
// matrix asks for the stored values; results are clamped to [0, 1].
#include <algorithm>
#include <cmath>

#include "d2d/effects/effect_kinds.h"
#include "d2d/geometry/affine.h"

namespace winapi::d2d {
namespace {

using color_matrix = double[5][4];

// Rows of the usual screen-luminance matrices, read as columns of the row-vector form.
void from_rows(const double rows[3][3], color_matrix m) {
  // Starting from the identity lets alpha through unchanged and leaves the constant row at zero.
  for (int k = 0; k < 5; ++k)
    for (int c = 0; c < 4; ++c) m[k][c] = k == c ? 1 : 0;
  // Transposes: rows[0][1], green's share of the output red, lands in m[1][0].
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 3; ++k) m[k][c] = rows[c][k];
}

// Each row sums to 1 at every angle, since the cosine and sine terms cancel, so greys keep their
// value. At 0 degrees the matrix is the identity.
void hue_matrix(double degrees, color_matrix m) {
  double cs = std::cos(degrees * pi / 180), sn = std::sin(degrees * pi / 180);
  const double rows[3][3] = {
      {0.213 + cs * 0.787 - sn * 0.213, 0.715 - cs * 0.715 - sn * 0.715, 0.072 - cs * 0.072 + sn * 0.928},
      {0.213 - cs * 0.213 + sn * 0.143, 0.715 + cs * 0.285 + sn * 0.140, 0.072 - cs * 0.072 - sn * 0.283},
      {0.213 - cs * 0.213 - sn * 0.787, 0.715 - cs * 0.715 + sn * 0.715, 0.072 + cs * 0.928 + sn * 0.072}};
  from_rows(rows, m);
}

// At s = 1 this is the identity; at 0 all three rows are 0.213, 0.715, 0.072, so every channel
// gets the same grey.
void saturation_matrix(double s, color_matrix m) {
  const double rows[3][3] = {{0.213 + 0.787 * s, 0.715 - 0.715 * s, 0.072 - 0.072 * s},
                             {0.213 - 0.213 * s, 0.715 + 0.285 * s, 0.072 - 0.072 * s},
                             {0.213 - 0.213 * s, 0.715 - 0.715 * s, 0.072 + 0.928 * s}};
  from_rows(rows, m);
}

// Infinities become 0 too, not the nearest bound. A NaN would pass through std::clamp and give
// std::lround no meaningful result.
double finite_or_zero(double v) { return std::isfinite(v) ? v : 0; }

uint32_t apply_matrix(uint32_t pixel, const color_matrix m, bool straight) {
  double in[4] = {((pixel >> 16) & 0xFF) / 255.0, ((pixel >> 8) & 0xFF) / 255.0, (pixel & 0xFF) / 255.0,
                  (pixel >> 24) / 255.0};
  // Alpha 0 has no colour to recover and would divide by zero. For 0x80400000 red becomes 64/128 =
  // 0.5; the cap handles stored colour larger than its alpha.
  if (straight && in[3] > 0)
    for (int c = 0; c < 3; ++c) in[c] = std::min(1.0, in[c] / in[3]);
  double out[4];
  for (int c = 0; c < 4; ++c) {
    // Row 4 is multiplied by the constant 1, so it is the offset the sum starts from.
    double v = m[4][c];
    for (int k = 0; k < 4; ++k) v += in[k] * m[k][c];
    out[c] = std::clamp(finite_or_zero(v), 0.0, 1.0);
  }
  double alpha = out[3];
  auto byte = [&](double v) { return uint32_t(std::lround(v * 255)); };
  // Colour is multiplied by the new alpha, not the old one, so a matrix that changes alpha still
  // yields premultiplied pixels.
  if (straight) return byte(alpha) << 24 | byte(out[0] * alpha) << 16 | byte(out[1] * alpha) << 8 | byte(out[2] * alpha);
  // The stored values were worked on: keep them valid premultiplied colour.
  return byte(alpha) << 24 | byte(std::min(out[0], alpha)) << 16 | byte(std::min(out[1], alpha)) << 8 |
         byte(std::min(out[2], alpha));
}

}  // namespace

HRESULT render_color(effect_kind kind, const effect_values& v, const effect_graph& graph, ID2D1Device* device,
                     const pixel_rect& wanted, int depth, rendered_image& out) {
  pixel_rect input;
  HRESULT hr = graph.input_bounds(0, depth, input);
  if (FAILED(hr)) return hr;
  // Output never extends past the input, even when the matrix's offset row would give transparent
  // pixels some alpha.
  pixel_rect target = intersect(wanted, input);
  rendered_image source;
  if (!target.empty()) {
    hr = graph.render_input(0, device, target, depth, source);
    if (FAILED(hr)) return hr;
  }
  // An empty target is still allocated, so success leaves `out` set up; only the input rendering
  // is skipped.
  if (!out.allocate(target)) return E_OUTOFMEMORY;
  if (target.empty()) return S_OK;
  copy_region(source, out, target);

  color_matrix m;
  bool straight = true;
  if (kind == effect_kind::hue_rotation) {
    hue_matrix(finite_or_zero(v.angle), m);
  } else if (kind == effect_kind::saturation) {
    saturation_matrix(std::clamp(finite_or_zero(v.saturation), 0.0, 1.0), m);
  } else {
    for (int k = 0; k < 5; ++k)
      for (int c = 0; c < 4; ++c) m[k][c] = v.matrix.m[k][c];
    // STRAIGHT means the matrix runs on the stored values as they are; every other value takes the
    // divide and multiply route.
    straight = v.alpha_mode != D2D1_COLORMATRIX_ALPHA_MODE_STRAIGHT;
  }
  for (int64_t y = target.top; y < target.bottom; ++y) {
    // row() takes y in image coordinates, while x counts from the target's left edge.
    uint32_t* row = out.row(y);
    for (int64_t x = 0; x < target.width(); ++x) row[x] = apply_matrix(row[x], m, straight);
  }
  // The pixels were written behind cairo's back, so it must be told before it uses the surface
  // again.
  cairo_surface_mark_dirty(out.surface);
  return S_OK;
}

}  // namespace winapi::d2d
