// Separable resampling: a horizontal pass into a float buffer of the target width, then a
// vertical pass into the new bitmap. The weights of one target pixel sum to 1.
#include "gool/bitmap_resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gool {

namespace {

struct tap {
  int source;
  float weight;
};

// For each of `to` target pixels, the source pixels it reads and how much of each.
std::vector<std::vector<tap>> axis_taps(int from, int to) {
  std::vector<std::vector<tap>> taps(static_cast<size_t>(to));
  double scale = double(from) / to;
  for (int i = 0; i < to; ++i) {
    std::vector<tap>& t = taps[size_t(i)];
    if (from > to) {
      // The target pixel covers [start, end) of the source: each source pixel by its overlap.
      double start = i * scale, end = (i + 1) * scale;
      for (int j = int(start); j < from && j < end; ++j) {
        double overlap = std::min<double>(j + 1, end) - std::max<double>(j, start);
        if (overlap > 0) t.push_back({j, float(overlap / scale)});
      }
    } else {
      // Between the two nearest source centres; the edges repeat.
      double at = (i + 0.5) * scale - 0.5;
      double below = std::floor(at);
      float f = float(at - below);
      int j = int(below);
      t.push_back({std::clamp(j, 0, from - 1), 1.0f - f});
      if (f > 0) t.push_back({std::clamp(j + 1, 0, from - 1), f});
    }
  }
  return taps;
}

struct resample_sum {
  float c[4] = {};
  void add(argb p, float w) {
    for (int k = 0; k < 4; ++k) c[k] += w * float((p >> (8 * k)) & 0xFF);
  }
  void add(const resample_sum& o, float w) {
    for (int k = 0; k < 4; ++k) c[k] += w * o.c[k];
  }
  argb word() const {
    argb p = 0;
    for (int k = 0; k < 4; ++k) p |= argb(std::clamp(std::lround(c[k]), 0L, 255L)) << (8 * k);
    return p;
  }
};

}  // namespace

tool::handle<bitmap> resampled(bitmap& source, size to) {
  size from = source.get_size();
  if (to.width < 1 || to.height < 1 || from.width < 1 || from.height < 1) return nullptr;
  tool::slice<argb> px = source.pixels();
  if (px.length != size_t(from.width) * size_t(from.height)) return nullptr;
  std::vector<std::vector<tap>> across = axis_taps(from.width, to.width), down = axis_taps(from.height, to.height);
  std::vector<resample_sum> rows(size_t(to.width) * size_t(from.height));
  for (int y = 0; y < from.height; ++y)
    for (int x = 0; x < to.width; ++x)
      for (const tap& t : across[size_t(x)])
        rows[size_t(y) * to.width + x].add(px[size_t(y) * from.width + t.source], t.weight);
  tool::handle<bitmap> result(new bitmap(to, source.has_alpha(), false));
  tool::tslice<argb> out = result->pixels_for_overwrite();
  if (out.length != size_t(to.width) * size_t(to.height)) return nullptr;
  for (int y = 0; y < to.height; ++y)
    for (int x = 0; x < to.width; ++x) {
      resample_sum sum;
      for (const tap& t : down[size_t(y)]) sum.add(rows[size_t(t.source) * to.width + x], t.weight);
      out[size_t(y) * to.width + x] = sum.word();
    }
  return result;
}

}  // namespace gool
