// HSV and HSL conversions of RGB bytes, by the sector method: the hue picks one of six
// sectors of the colour wheel and the position inside it blends two of the channels.
#include "gool/color_space.h"

#include <algorithm>
#include <cmath>

namespace gool {
namespace {

// The sector 0..5 of a hue scaled to 0..6, and the position inside it. Hues outside the
// wheel (and NaN) are brought back onto it, so that callers cannot pick a missing sector.
struct sector {
  int index;
  double fraction;
};
sector sector_of(double h6) {
  if (!std::isfinite(h6)) h6 = 0;
  h6 = std::fmod(h6, 6.0);
  if (h6 < 0) h6 += 6;
  int i = std::min(int(h6), 5);
  return {i, h6 - i};
}

// Red, green and blue as fractions, one row of the sector tables below.
struct triple {
  double r, g, b;
};
template <class F>
rgb_bytes to_bytes(triple t, F channel) {
  return {channel(t.r), channel(t.g), channel(t.b)};
}

void max_min(double r, double g, double b, double& mx, double& mn) {
  mx = std::max({r, g, b});
  mn = std::min({r, g, b});
}

// 60 times the position of the maximum channel between the other two, in degrees 0..360.
double hue_of(double r, double g, double b, double mx, double delta) {
  double h = r == mx ? (g - b) / delta : g == mx ? 2 + (b - r) / delta : 4 + (r - g) / delta;
  h *= 60;
  return h < 0 ? h + 360 : h;
}

}  // namespace

rgb_fractions hsv_to_rgb(double hue, double saturation, double value) {
  double v = value;
  if (!(saturation > 0)) return {v, v, v};
  if (hue >= 360) hue = 0;
  sector sec = sector_of(hue / 60);
  double s = saturation, f = sec.fraction;
  double p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
  const triple rows[6] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
  const triple& row = rows[sec.index];
  return {row.r, row.g, row.b};
}

hsv rgb_to_hsv(double r, double g, double b) {
  double mx, mn;
  max_min(r, g, b, mx, mn);
  double delta = mx - mn;
  if (delta < 0.00001) return {0, 0, mx};
  if (!(mx > 0)) return {NAN, 0, mx};
  return {hue_of(r, g, b, mx, delta), delta / mx, mx};
}

rgb_bytes hsv_to_rgb_bytes(double hue, double saturation, double value) {
  rgb_fractions c = hsv_to_rgb(hue, saturation, value);
  auto channel = [](double x) { return clamp_to_byte(x * 255); };
  return to_bytes({c.red, c.green, c.blue}, channel);
}

hsv rgb_bytes_to_hsv(uint8_t red, uint8_t green, uint8_t blue) { return rgb_to_hsv(red / 255.0, green / 255.0, blue / 255.0); }

rgb_bytes hsl_to_rgb_bytes(double hue, double saturation, double lightness) {
  auto channel = [](double c) { return clamp_to_byte(std::round(c * 256)); };
  double l = lightness, s = saturation;
  double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
  if (!(m2 > 0)) return {};
  sector sec = sector_of(hue / 360 * 6);
  double m1 = 2 * l - m2, df = (m2 - m1) * sec.fraction;
  const triple rows[6] = {{m2, m1 + df, m1}, {m2 - df, m2, m1}, {m1, m2, m1 + df},
                          {m1, m2 - df, m2}, {m1 + df, m1, m2}, {m2, m1, m2 - df}};
  return to_bytes(rows[sec.index], channel);
}

hsl rgb_bytes_to_hsl(double blue, double green, double red) {
  double mx, mn;
  max_min(red, green, blue, mx, mn);
  double sum = mx + mn;
  double lightness = std::trunc(sum / 2);
  if (mx == mn) return {0, 0, lightness / 255};
  double delta = mx - mn;
  double saturation = delta / (lightness >= 128 ? 512 - sum : sum);
  return {hue_of(red, green, blue, mx, delta), saturation, lightness / 255};
}

}  // namespace gool
