// What each image filter does to a bitmap, and how filters copy, compare and hash. Numbers that
// are NaN leave the pixels alone; opacity at or above 1 does too.
#include "gool/image_filters.h"

#include <bit>
#include <cmath>

#include "gool/bitmap.h"
#include "tool/containers/hash.h"

namespace gool {

namespace {

// Prepares each filter's parameters and leaves the pixel work to the bitmap's own methods. Copying
// uses the copy constructor of the concrete class, so the next link is copied along with the
// parameters. Comparison and hashing cover one link only; image_filter::chains_equal walks the
// rest. The two must agree: whatever equals treats as the same has to hash the same, so a new
// parameter belongs in both.
template <class F>
tool::handle<image_filter> filter_copy(const F& f) {
  return new F(f);
}

// A float's bit pattern, mixed; both zeros alike, as they compare equal.
uint32_t filter_mix(float f) { return tool::hash_uint32(f == 0 ? 0u : std::bit_cast<uint32_t>(f)); }

}  // namespace

tool::handle<image_filter> image_filter_none::clone() const { return filter_copy(*this); }
tool::handle<image_filter> image_filter_color_schema_1::clone() const { return filter_copy(*this); }
tool::handle<image_filter> image_filter_colorize::clone() const { return filter_copy(*this); }
tool::handle<image_filter> image_filter_color_schema_5::clone() const { return filter_copy(*this); }
tool::handle<image_filter> image_filter_contrast_brightness_gamma::clone() const { return filter_copy(*this); }
tool::handle<image_filter> image_filter_opacity::clone() const { return filter_copy(*this); }
tool::handle<image_filter> image_filter_hue::clone() const { return filter_copy(*this); }
tool::handle<image_filter> image_filter_saturation::clone() const { return filter_copy(*this); }
tool::handle<image_filter> image_filter_flip_x::clone() const { return filter_copy(*this); }
tool::handle<image_filter> image_filter_flip_y::clone() const { return filter_copy(*this); }

bool image_filter_color_t::equals(const image_filter& o) const {
  // The type codes are compared before the cast. Both calls are virtual, so a colorize filter
  // never equals a color-schema filter of the same colour.
  return o.type_code() == type_code() && static_cast<const image_filter_color_t&>(o).color == color;
}

// The type is left out, so colorize and one-colour color-schema filters of one colour hash alike;
// equals tells them apart.
uint32_t image_filter_color_t::hash() const { return tool::hash_uint32(color); }

bool image_filter_color_schema_5::equals(const image_filter& o) const {
  // The one-colour filter has the same type code, so the count must also be 5 before the cast to
  // the five-colour class is valid.
  if (o.type_code() != color_schema || o.color_count() != 5) return false;
  const auto& other = static_cast<const image_filter_color_schema_5&>(o);
  for (int i = 0; i < 5; ++i)
    if (colors[i] != other.colors[i]) return false;
  return true;
}

uint32_t image_filter_color_schema_5::hash() const {
  uint32_t h = 0;
  for (argb c : colors) h = tool::hash_combine(h, tool::hash_uint32(c));
  return h;
}

bool image_filter_contrast_brightness_gamma::equals(const image_filter& o) const {
  if (o.type_code() != contrast_brightness_gamma) return false;
  const auto& other = static_cast<const image_filter_contrast_brightness_gamma&>(o);
  // Compared as floats: 0 and -0 are equal, which is why filter_mix hashes them alike, and a NaN
  // makes the filter unequal even to itself.
  return contrast == other.contrast && brightness == other.brightness && gamma == other.gamma;
}

uint32_t image_filter_contrast_brightness_gamma::hash() const {
  return tool::hash_combine(tool::hash_combine(filter_mix(contrast), filter_mix(brightness)), filter_mix(gamma));
}

bool image_filter_number_t::equals(const image_filter& o) const {
  return o.type_code() == type_code() && static_cast<const image_filter_number_t&>(o).number == number;
}

uint32_t image_filter_number_t::hash() const { return filter_mix(number); }

void image_filter_color_schema_1::apply(bitmap& bmp) const { bmp.apply_color_shades(color); }

void image_filter_colorize::apply(bitmap& bmp) const { bmp.colorize(color); }

void image_filter_color_schema_5::apply(bitmap& bmp) const {
  bmp.apply_color_scheme(colors[0], colors[1], colors[2], colors[3], colors[4]);
}

void image_filter_contrast_brightness_gamma::apply(bitmap& bmp) const {
  bmp.adjust_contrast_brightness_gamma(contrast, brightness, gamma);
}

void image_filter_opacity::apply(bitmap& bmp) const {
  // Written as a negated comparison so that NaN, for which every ordering test is false, returns
  // here as well.
  if (!(number < 1)) return;
  // Truncates to 0..254: 0.5 gives 127, and zero or a negative number gives 0.
  int k = number > 0 ? int(number * 255) : 0;
  bmp.scale_alpha(k);
}

void image_filter_hue::apply(bitmap& bmp) const {
  // Infinity has to be stopped here too, since fmod would turn it into NaN.
  if (!std::isfinite(number)) return;
  double degrees = std::fmod(double(number), 360.0);
  // fmod keeps the sign of its first argument, so negative angles are moved up by a turn: 390
  // becomes 30, and -30 becomes 330.
  bmp.replace_hue(degrees < 0 ? degrees + 360 : degrees);
}

void image_filter_saturation::apply(bitmap& bmp) const {
  // Only NaN is refused, as the clamp below handles infinities: 1.5 and +infinity become 1, and
  // negative numbers become 0.
  if (std::isnan(number)) return;
  bmp.replace_saturation(number < 0 ? 0.0 : number > 1 ? 1.0 : double(number));
}

void image_filter_flip_x::apply(bitmap& bmp) const { bmp.mirror_in_place(); }

void image_filter_flip_y::apply(bitmap& bmp) const { bmp.flip_vertical(); }

}  // namespace gool
