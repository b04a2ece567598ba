// Conversions between RGB bytes and the HSV and HSL colour spaces. Hues are in degrees;
// saturation, value and lightness are fractions 0..1.
#pragma once

#include "gool/color.h"

namespace gool {

struct hsv {
  double hue = 0, saturation = 0, value = 0;
};
struct hsl {
  double hue = 0, saturation = 0, lightness = 0;
};

rgb_bytes hsv_to_rgb_bytes(double hue, double saturation, double value);
hsv rgb_bytes_to_hsv(uint8_t red, uint8_t green, uint8_t blue);
rgb_bytes hsl_to_rgb_bytes(double hue, double saturation, double lightness);
// The channels as numbers 0..255, blue first.
hsl rgb_bytes_to_hsl(double blue, double green, double red);

}  // namespace gool
