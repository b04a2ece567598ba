// The image filters of the image-transformation properties: none, color-schema with one or five
// colours, colorize, contrast-brightness-gamma, opacity, hue, saturation, flip-x and flip-y. Each
// changes a bitmap's own pixels through pixels_for_write, so that copies sharing the storage keep
// theirs.
#pragma once

#include "gool/color.h"
#include "gool/image_filter.h"

namespace gool {

// Declares the concrete filters, grouped by the parameters they carry. Two intermediate classes
// hold a single colour or a single number and implement equality and hashing for their subclasses,
// which add the type code, copying, pixel work and CSS text. Equality casts the other filter on
// the strength of its type code, so a new kind needs a code of its own or, like the two
// color-schema classes, another test that separates them. Constructors store values unchecked;
// limits are applied only when a filter runs.
class image_filter_none : public image_filter {
public:
  int type_code() const override { return none; }
  tool::handle<image_filter> clone() const override;
  // A none filter still counts as a link: a chain of none and flip-x is not equal to a chain of
  // flip-x alone, though both change the pixels alike.
  bool equals(const image_filter& o) const override { return o.type_code() == none; }
  void apply(bitmap&) const override {}
  void to_css_text(tool::array<char16_t>& out) const override;
};

// Stays abstract, as it has no type code, clone, apply or CSS text. Its equals asks the object's
// own virtual type code, so one implementation serves each subclass without mixing them up.
class image_filter_color_t : public image_filter {
public:
  explicit image_filter_color_t(argb c) : color(c) {}
  bool equals(const image_filter& o) const override;
  uint32_t hash() const override;
  argb color;
};

class image_filter_color_schema_1 : public image_filter_color_t {
public:
  using image_filter_color_t::image_filter_color_t;
  int type_code() const override { return color_schema; }
  // The count is what separates this class from the five-colour one, since both answer the
  // color_schema type code.
  int color_count() const override { return 1; }
  tool::handle<image_filter> clone() const override;
  // The count is tested first because the inherited equals would accept the shared type code and
  // cast a five-colour filter to a base it does not have.
  bool equals(const image_filter& o) const override { return o.color_count() == 1 && image_filter_color_t::equals(o); }
  void apply(bitmap& bmp) const override;
  void to_css_text(tool::array<char16_t>& out) const override;
};

// Recolours toward one colour by luminance: white stays white, black becomes the colour.
class image_filter_colorize : public image_filter_color_t {
public:
  // The default is opaque black, which by the rule above leaves black as it is.
  explicit image_filter_colorize(argb c = 0xFF000000u) : image_filter_color_t(c) {}
  int type_code() const override { return colorize; }
  tool::handle<image_filter> clone() const override;
  void apply(bitmap& bmp) const override;
  void to_css_text(tool::array<char16_t>& out) const override;
};

class image_filter_color_schema_5 : public image_filter {
public:
  // Takes a reference to an array of exactly five, so another length does not compile. The colours
  // are copied, and the caller's array need not outlive the call.
  explicit image_filter_color_schema_5(const argb (&c)[5]) : colors{c[0], c[1], c[2], c[3], c[4]} {}
  int type_code() const override { return color_schema; }
  int color_count() const override { return 5; }
  tool::handle<image_filter> clone() const override;
  bool equals(const image_filter& o) const override;
  uint32_t hash() const override;
  void apply(bitmap& bmp) const override;
  void to_css_text(tool::array<char16_t>& out) const override;
  // The order is significant: equality, the hash, the CSS text and the call to apply_color_scheme
  // all take the colours by index.
  argb colors[5];
};

class image_filter_contrast_brightness_gamma : public image_filter {
public:
  // In each initialiser the outer name is the member and the inner one the parameter that hides
  // it.
  image_filter_contrast_brightness_gamma(float contrast, float brightness, float gamma)
      : contrast(contrast), brightness(brightness), gamma(gamma) {}
  int type_code() const override { return contrast_brightness_gamma; }
  tool::handle<image_filter> clone() const override;
  bool equals(const image_filter& o) const override;
  uint32_t hash() const override;
  void apply(bitmap& bmp) const override;
  void to_css_text(tool::array<char16_t>& out) const override;
  // All three take part in equals and hash, so filters that differ in just one of them are kept as
  // different keys.
  float contrast, brightness, gamma;
};

// The filters of one number: opacity (0..1), hue (degrees) and saturation (0..1).
class image_filter_number_t : public image_filter {
public:
  explicit image_filter_number_t(float n) : number(n) {}
  bool equals(const image_filter& o) const override;
  uint32_t hash() const override;
  // Kept exactly as given, because equality, hash and CSS text use the raw value. Opacities 1 and
  // 2 both leave the pixels alone, yet they are different filters.
  float number;
};

class image_filter_opacity : public image_filter_number_t {
public:
  using image_filter_number_t::image_filter_number_t;
  int type_code() const override { return opacity; }
  tool::handle<image_filter> clone() const override;
  void apply(bitmap& bmp) const override;
  void to_css_text(tool::array<char16_t>& out) const override;
};

// Angles a full turn apart, such as 30 and 390, act alike when applied but compare unequal and are
// written differently.
class image_filter_hue : public image_filter_number_t {
public:
  using image_filter_number_t::image_filter_number_t;
  int type_code() const override { return hue; }
  tool::handle<image_filter> clone() const override;
  void apply(bitmap& bmp) const override;
  void to_css_text(tool::array<char16_t>& out) const override;
};

// A number outside 0..1 is clamped only in apply: 1.5 acts as 1 but is still written as
// "saturation(1.500000)".
class image_filter_saturation : public image_filter_number_t {
public:
  using image_filter_number_t::image_filter_number_t;
  int type_code() const override { return saturation; }
  tool::handle<image_filter> clone() const override;
  void apply(bitmap& bmp) const override;
  void to_css_text(tool::array<char16_t>& out) const override;
};

// Has no parameters, so the type code alone decides equality and the base class's hash of 0 is
// kept.
class image_filter_flip_x : public image_filter {
public:
  int type_code() const override { return flip_x; }
  tool::handle<image_filter> clone() const override;
  bool equals(const image_filter& o) const override { return o.type_code() == flip_x; }
  void apply(bitmap& bmp) const override;
  void to_css_text(tool::array<char16_t>& out) const override;
};

class image_filter_flip_y : public image_filter {
public:
  int type_code() const override { return flip_y; }
  tool::handle<image_filter> clone() const override;
  // The code test is what keeps this apart from flip-x, as both hash to 0.
  bool equals(const image_filter& o) const override { return o.type_code() == flip_y; }
  void apply(bitmap& bmp) const override;
  void to_css_text(tool::array<char16_t>& out) const override;
};

}  // namespace gool
