// Tone operations of image filters on a bitmap's own pixels: recolouring by a five-colour
// scheme or by shades of one colour, contrast, brightness and gamma, opacity, and saturation
// and hue. Each un-premultiplies a pixel, works on its straight bytes and premultiplies again.
#include <cmath>

#include "gool/bitmap.h"
#include "gool/color_space.h"
#include "gool/premultiply.h"

namespace gool {
namespace {

struct channels {
  int a, r, g, b;
};
channels split(argb c) { return {int(c >> 24), int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF)}; }
argb join(channels c) { return make_argb(uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), uint8_t(c.a)); }

// Applies f to the straight channels of every pixel, counting one change.
template <class F>
void for_each_straight_pixel(bitmap& bmp, F f) {
  if (bmp.width() <= 0 || bmp.height() <= 0) return;
  for (argb& p : bmp.pixels_for_write()) {
    channels c = split(unpremultiply(p));
    f(c);
    p = premultiply(join(c));
  }
}

// The ramp of the scheme: black at 0, then the five colours at 51, 102, 153, 204 and 255,
// each channel (alpha too) interpolated in 51 steps, truncating toward zero.
struct scheme_palette {
  channels entries[256];

  explicit scheme_palette(const argb (&colours)[5]) {
    channels from{0, 0, 0, 0};
    entries[0] = from;
    for (int part = 0; part < 5; ++part) {
      channels to = split(colours[part]);
      for (int k = 1; k <= 51; ++k) {
        auto step = [&](int a, int b) { return a + k * (b - a) / 51; };
        entries[part * 51 + k] = {step(from.a, to.a), step(from.r, to.r), step(from.g, to.g), step(from.b, to.b)};
      }
      from = to;
    }
  }
};

// A number times 256, truncated, as an integer wide enough for any float's product with a
// channel; NaN counts as 0.
int64_t scaled_256(float v) {
  double d = std::trunc(double(v) * 256);
  return d > 1e12 ? int64_t(1e12) : d < -1e12 ? int64_t(-1e12) : d == d ? int64_t(d) : 0;
}

uint8_t clamp_channel(int64_t v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

}  // namespace

void bitmap::apply_color_scheme(argb c0, argb c1, argb c2, argb c3, argb c4) {
  const argb colours[5] = {c0, c1, c2, c3, c4};
  const scheme_palette palette(colours);
  for_each_straight_pixel(*this, [&](channels& c) {
    const channels& p = palette.entries[(77 * c.r + 151 * c.g + 28 * c.b) >> 8];
    int saturation = (c.b - c.r) * (c.b - c.r) + (c.r - c.g) * (c.r - c.g) + (c.g - c.b) * (c.g - c.b);
    // Grey takes the palette colour of its luminance; strong colours keep their own.
    int weight = saturation < 0x3300 ? saturation / 768 * 16 : 256;
    auto mix = [&](int own, int ramp) { return uint8_t(ramp + (((own - ramp) * weight) >> 8)); };
    c.r = mix(c.r, p.r);
    c.g = mix(c.g, p.g);
    c.b = mix(c.b, p.b);
  });
}

void bitmap::apply_color_shades(argb color) {
  hsv base = rgb_bytes_to_hsv(uint8_t(color >> 16), uint8_t(color >> 8), uint8_t(color));
  argb shades[5];
  for (int i = 0; i < 5; ++i) {
    rgb_bytes shade = hsv_to_rgb_bytes(base.hue, base.saturation, (base.value + (i + 1) * 51 / 256.0) / 2);
    shades[i] = make_argb(shade.red, shade.green, shade.blue);
  }
  apply_color_scheme(shades[0], shades[1], shades[2], shades[3], shades[4]);
}

void bitmap::colorize(argb color) {
  const int tint[3] = {int(color >> 16 & 0xFF), int(color >> 8 & 0xFF), int(color & 0xFF)};
  for_each_straight_pixel(*this, [&](channels& c) {
    int luminance = (c.g * 151 + c.r * 77 + c.b * 28) >> 8;
    c.r = uint8_t(luminance + ((tint[0] * (255 - luminance)) >> 8));
    c.g = uint8_t(luminance + ((tint[1] * (255 - luminance)) >> 8));
    c.b = uint8_t(luminance + ((tint[2] * (255 - luminance)) >> 8));
  });
}

void bitmap::adjust_contrast_brightness_gamma(float contrast, float brightness, float gamma) {
  int64_t d = scaled_256(contrast), e = scaled_256(brightness) - 128;
  bool with_gamma = gamma != 1.0f;
  uint8_t curve[256];
  if (with_gamma)
    for (int v = 0; v < 256; ++v) curve[v] = clamp_to_byte(std::trunc(std::pow(v / 256.0f, gamma) * 256));
  auto adjust = [&](int v) {
    int64_t w = v;
    if (d != 128) w = d * (w - 128) / 128 + 128;
    uint8_t clamped = clamp_channel(w + e);
    return with_gamma ? curve[clamped] : clamped;
  };
  for_each_straight_pixel(*this, [&](channels& c) {
    c.r = adjust(c.r);
    c.g = adjust(c.g);
    c.b = adjust(c.b);
  });
}

void bitmap::scale_alpha(int k) {
  for_each_straight_pixel(*this, [&](channels& c) { c.a = c.a * k >> 8; });
  alpha_ = true;
}

namespace {

// Replaces one HSV component of every pixel; runs of one colour are converted once.
template <class F>
void for_each_hsv_pixel(bitmap& bmp, F change) {
  channels last_in{-1, -1, -1, -1}, last_out{};
  for_each_straight_pixel(bmp, [&](channels& c) {
    if (c.r == last_in.r && c.g == last_in.g && c.b == last_in.b) {
      c.r = last_out.r, c.g = last_out.g, c.b = last_out.b;
      return;
    }
    last_in = c;
    hsv h = rgb_bytes_to_hsv(uint8_t(c.r), uint8_t(c.g), uint8_t(c.b));
    change(h);
    rgb_bytes out = hsv_to_rgb_bytes(h.hue, h.saturation, h.value);
    c.r = out.red, c.g = out.green, c.b = out.blue;
    last_out = c;
  });
}

}  // namespace

void bitmap::replace_saturation(double saturation) {
  for_each_hsv_pixel(*this, [&](hsv& h) { h.saturation = saturation; });
}

void bitmap::replace_hue(double degrees) {
  for_each_hsv_pixel(*this, [&](hsv& h) { h.hue = degrees; });
}

}  // namespace gool
