// Stack blur of a bitmap: a horizontal pass over every row, then a vertical pass over every
// column. In a pass of radius r each channel of each pixel becomes the triangle-weighted mean
//   sum over k = -r..r of (r + 1 - |k|) * c[clamp(x + k)], divided by (r + 1)^2,
// with positions clamped to the line. The weighted sum S moves along the line with two plain
// sums, L (the r + 1 pixels up to x) and R (the r pixels after it):
//   S(x+1) = S(x) - L(x) + R(x) + c[x+r+1],  L(x+1) = L(x) - c[x-r] + c[x+1],
//   R(x+1) = R(x) + c[x+r+1] - c[x+1],
// so the cost per pixel does not depend on the radius. The sums are 64-bit: 255 * (r + 1)^2
// passes 32 bits from a radius of about 2900. The starting sums take the clamped parts of the
// window in closed form, so a radius far beyond the line length costs nothing extra.
#include <algorithm>
#include <vector>

#include "gool/bitmap.h"

namespace gool {
namespace {

// Radii beyond this are taken as this; it keeps 255 * (r + 1)^2 well inside 64 bits.
constexpr int64_t largest_radius = 1 << 20;

struct sums {
  uint64_t c[4] = {0, 0, 0, 0};

  void add(argb p, uint64_t times = 1) {
    for (int i = 0; i < 4; ++i) c[i] += uint64_t(p >> (8 * i) & 0xFF) * times;
  }
  void remove(argb p) {
    for (int i = 0; i < 4; ++i) c[i] -= p >> (8 * i) & 0xFF;
  }
};

// Sum of 1 + 2 + ... + m.
uint64_t triangle(int64_t m) { return m > 0 ? uint64_t(m) * uint64_t(m + 1) / 2 : 0; }

// Blurs n pixels spaced stride words apart, reading from a copy of the line.
void blur_line(argb* first, ptrdiff_t stride, int n, int64_t r, std::vector<argb>& line) {
  for (int i = 0; i < n; ++i) line[i] = first[i * stride];
  const int64_t last = n - 1;
  auto at = [&](int64_t i) { return line[size_t(std::clamp<int64_t>(i, 0, last))]; };
  // Window at x = 0: everything left of the line reads as c[0], everything right of it as c[n-1].
  sums weighted, left, right;
  weighted.add(line[0], triangle(r + 1));
  left.add(line[0], uint64_t(r + 1));
  const int64_t inside = std::min(r, last);
  for (int64_t k = 1; k <= inside; ++k) {
    weighted.add(line[k], uint64_t(r + 1 - k));
    right.add(line[k]);
  }
  if (r > last) {
    weighted.add(line[last], triangle(r - last));
    right.add(line[last], uint64_t(r - last));
  }
  const uint64_t divisor = uint64_t(r + 1) * uint64_t(r + 1);
  for (int64_t x = 0; x < n; ++x) {
    argb out = 0;
    for (int i = 0; i < 4; ++i) out |= argb(weighted.c[i] / divisor) << (8 * i);
    first[x * stride] = out;
    argb entering = at(x + r + 1), leaving = at(x - r), next = at(x + 1);
    for (int i = 0; i < 4; ++i) weighted.c[i] = weighted.c[i] - left.c[i] + right.c[i];
    weighted.add(entering);
    left.remove(leaving);
    left.add(next);
    right.add(entering);
    right.remove(next);
  }
}

}  // namespace

void bitmap::blur(int radius_x, int radius_y) {
  if (width() <= 0 || height() <= 0 || (radius_x <= 0 && radius_y <= 0)) return;
  tool::tslice<argb> px = pixels_for_write();
  if (px.length != size_t(width()) * size_t(height())) return;
  std::vector<argb> line(size_t(std::max(width(), height())));
  const int64_t rx = std::min<int64_t>(radius_x, largest_radius), ry = std::min<int64_t>(radius_y, largest_radius);
  if (rx > 0)
    for (int y = 0; y < height(); ++y) blur_line(px.start + size_t(y) * width(), 1, width(), rx, line);
  if (ry > 0)
    for (int x = 0; x < width(); ++x) blur_line(px.start + x, width(), height(), ry, line);
}

}  // namespace gool
