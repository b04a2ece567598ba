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

// Red, green and blue as fractions 0..1.
struct rgb_fractions {
  double red = 0, green = 0, blue = 0;
};

// Fractions are taken as they are: out of range in, out of range out.
rgb_fractions hsv_to_rgb(double hue, double saturation, double value);
// The hue is NaN when no channel is above 0 and two differ (only negative channels do that).
hsv rgb_to_hsv(double red, double green, double blue);
rgb_bytes hsv_to_rgb_bytes(double hue, double saturation, double value);
hsv rgb_bytes_to_hsv(uint8_t red, uint8_t green, uint8_t blue);
rgb_bytes hsl_to_rgb_bytes(double hue, double saturation, double lightness);
// The channels as numbers 0..255, blue first.
hsl rgb_bytes_to_hsl(double blue, double green, double red);

}  // namespace gool
