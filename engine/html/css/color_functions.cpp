// The colour functions evaluated for an element: rgb(), rgba(), hsl(), hsv(), tint(), morph(),
// color() and currentcolor. Calls that cannot be read come back unevaluated or undefined.
#include <algorithm>
#include <cmath>

#include "gool/color_interpolate.h"
#include "gool/color_space.h"
#include "gool/color_value.h"
#include "html/css/color_text.h"
#include "html/css/element_context.h"
#include "html/style/style.h"
#include "tool/text/string_convert.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

// The arguments, with rgb(255 0 0) and rgb(255 0 0 / 50%) flattened.
tool::array<tool::value> color_arguments(const tool::function_value& f) {
  tool::array<tool::value> args;
  // Only a call with a single argument can be in the space-separated form. For rgb(255 0 0 / 50%)
  // that argument is a slash list whose first part is the list 255 0 0, and four arguments come
  // out.
  if (f.items.size() == 1) {
    const tool::value& only = f.items.value_at(0);
    if (only.is_array() && only.units() == tool::value::list_space) {
      for (const tool::value& item : only.array_items()) args.push(item);
      return args;
    }
    if (only.is_array() && only.units() == tool::value::list_slash) {
      tool::slice<tool::value> parts = only.array_items();
      if (parts.length > 0 && parts[0].is_array())
        for (const tool::value& item : parts[0].array_items()) args.push(item);
      else if (parts.length > 0)
        args.push(parts[0]);
      for (size_t i = 1; i < parts.length; ++i) args.push(parts[i]);
      return args;
    }
  }
  // Names of arguments are lost here, which is why color_morph reads them from the function value
  // itself.
  for (const auto& item : f.items.items()) args.push(item.val);
  return args;
}

tool::value color_value_of(gool::argb c) { return tool::value::make_color(gool::packed_from_argb(c)); }

// A NaN fails the first comparison and comes out as low.
double color_clamp(double v, double low, double high) { return v > low ? (v < high ? v : high) : low; }

double color_hue_degrees(const tool::value& v) {
  switch (v.type()) {
    // Angles hold radians, and 57.2958 is 180 divided by pi: 1.5708 becomes about 90 degrees.
    // Plain numbers are taken as degrees already.
    case tool::value::t_angle: return v.raw_double() * 57.2958;
    case tool::value::t_int:
    case tool::value::t_int64:
    case tool::value::t_float: return v.get_double();
    default: return 0;
  }
}

double color_fraction_or(const tool::value& v, double otherwise) {
  double f = 0;
  return fraction_from_value(v, f) ? f : otherwise;
}

gool::argb color_with_bytes(gool::rgb_bytes b, uint8_t alpha) { return gool::make_argb(b.red, b.green, b.blue, alpha); }

tool::value color_rgb(const tool::value& call, const tool::array<tool::value>& args) {
  // Whatever cannot be read here gives the call back unevaluated; hsl() and hsv() give undefined
  // instead.
  if (args.length() < 3) return call;
  uint8_t r, g, b, a = 255;
  if (!color_channel_from_value(args[0], r) || !color_channel_from_value(args[1], g) ||
      !color_channel_from_value(args[2], b))
    return call;
  if (args.length() == 4 && !alpha_from_value(args[3], a)) return call;
  return color_value_of(gool::make_argb(r, g, b, a));
}

tool::value color_hsl_hsv(const tool::array<tool::value>& args, bool hsl) {
  if (args.length() != 3 && args.length() != 4) return tool::value();
  // The hue is clamped, not wrapped: 400 becomes 360 and -30 becomes 0. An unreadable saturation
  // or lightness counts as 0, but an unreadable alpha makes the whole call undefined.
  double hue = color_clamp(color_hue_degrees(args[0]), 0, 360);
  double s = color_clamp(color_fraction_or(args[1], 0), 0, 1);
  double l = color_clamp(color_fraction_or(args[2], 0), 0, 1);
  uint8_t alpha = 255;
  if (args.length() == 4 && !alpha_from_value(args[3], alpha)) return tool::value();
  return color_value_of(color_with_bytes(hsl ? gool::hsl_to_rgb_bytes(hue, s, l) : gool::hsv_to_rgb_bytes(hue, s, l), alpha));
}

// The first argument of tint() and morph(), evaluated; false when it is not a colour.
bool color_base(element_context& c, const tool::value& v, gool::argb& out) {
  // Evaluating first lets the argument be a colour function itself. When the result is no colour,
  // out is not written.
  tool::value evaluated = eval_css_value(c, v);
  if (evaluated.type() != tool::value::t_color && !is_color_function_value(evaluated)) return false;
  out = gool::resolve_color(value_to_color_ref(evaluated));
  return true;
}

gool::hsl color_to_hsl(gool::argb c) {
  return gool::rgb_bytes_to_hsl(double(c & 0xFF), double(c >> 8 & 0xFF), double(c >> 16 & 0xFF));
}

gool::argb color_from_hsl(const gool::hsl& h, uint8_t alpha) {
  return color_with_bytes(gool::hsl_to_rgb_bytes(h.hue, h.saturation, h.lightness), alpha);
}

// A signed change of a 0..1 component: toward 0 for negative, toward 1 for positive.
double color_shift(double x, double change) {
  // The change is a share of the room left: 0.4 changed by -0.5 gives 0.2, by 0.5 gives 0.7. With
  // a change within -1..1 the result stays within 0..1.
  if (change < 0) return x + change * x;
  if (change > 0) return x + (1 - x) * change;
  return x;
}

tool::value color_tint(element_context& c, const tool::array<tool::value>& args) {
  if (args.length() < 2) return tool::value();
  gool::argb base;
  if (!color_base(c, args[0], base)) return tool::value();
  gool::hsl h = color_to_hsl(base);
  // An unreadable lightness change counts as 1, the full step to lightness 1, while an unreadable
  // saturation change counts as 0 and alters nothing.
  double w = color_clamp(color_fraction_or(args[1], 1), -1, 1);
  double s = args.length() > 2 ? color_clamp(color_fraction_or(args[2], 0), -1, 1) : 0;
  h.lightness = color_shift(h.lightness, w);
  h.saturation = color_shift(h.saturation, s);
  // The result is opaque whatever alpha the base colour had.
  return color_value_of(color_from_hsl(h, 255));
}

// The working colour of morph(), changed argument by argument.
struct morph_state {
  gool::argb color;
  uint8_t alpha() const { return uint8_t(color >> 24); }
  // HSL carries no alpha, so the current one is passed along to survive the change.
  void set_hsl(const gool::hsl& h) { color = color_from_hsl(h, alpha()); }
  void toward(gool::argb target, double t) { color = gool::interpolate(color, target, color_clamp(t, 0, 1)); }
};

// False when the name is unknown, which makes the whole morph() undefined.
bool morph_apply(morph_state& m, tool::wchars name, const tool::value& v, const tool::value* mix_target, element_context& c) {
  // An amount that cannot be read as a fraction counts as 1.
  double f = color_fraction_or(v, 1);
  auto is = [&](const char16_t* n) { return name == tool::wchars(n); };
  if (is(u"hue") || is(u"rotate")) {
    double amount = v.type() == tool::value::t_angle ? v.raw_double() * 57.2958 : f * 360;
    // The remainder lies between -360 and 360, so one correction by 360 is enough below: hue 300
    // rotated by 90 gives 390, then 30. An infinite amount would make fmod return NaN, so it is
    // taken as 0.
    amount = std::isfinite(amount) ? std::fmod(amount, 360.0) : 0;
    gool::hsl h = color_to_hsl(m.color);
    h.hue = is(u"hue") ? amount : h.hue + amount;
    if (h.hue < 0) h.hue += 360;
    if (h.hue > 360) h.hue -= 360;
    m.set_hsl(h);
  } else if (is(u"lightness") || is(u"lighten") || is(u"darken")) {
    gool::hsl h = color_to_hsl(m.color);
    // These are absolute steps, unlike the relative ones of tint(): lighten by 0.2 takes 0.5 to
    // 0.7, and the clamp stops at 0 and 1.
    h.lightness = color_clamp(is(u"lightness") ? f : is(u"lighten") ? h.lightness + f : h.lightness - f, 0, 1);
    m.set_hsl(h);
  } else if (is(u"saturation") || is(u"saturate") || is(u"desaturate")) {
    gool::hsl h = color_to_hsl(m.color);
    h.saturation = color_clamp(is(u"saturation") ? f : is(u"saturate") ? h.saturation + f : h.saturation - f, 0, 1);
    m.set_hsl(h);
  } else if (is(u"value")) {
    gool::hsv h = gool::rgb_bytes_to_hsv(uint8_t(m.color >> 16), uint8_t(m.color >> 8), uint8_t(m.color));
    m.color = color_with_bytes(gool::hsv_to_rgb_bytes(h.hue, h.saturation, color_clamp(f, 0, 1)), m.alpha());
  } else if (is(u"opacity") || is(u"opacify")) {
    double amount = color_clamp(f, 0, 1) * 255;
    // With 0.5, opacity sets the alpha to 127, while opacify adds 127 and takes an alpha of 100 to
    // 227. The amount is already clamped to 0 or more, so opacify cannot lower the alpha.
    double a = is(u"opacity") ? amount : color_clamp(m.alpha() + std::trunc(amount), 0, 255);
    m.color = (m.color & 0xFFFFFF) | uint32_t(uint8_t(a)) << 24;
  } else if (is(u"grayscale")) {
    uint32_t r = m.color >> 16 & 0xFF, g = m.color >> 8 & 0xFF, b = m.color & 0xFF;
    // The weights add up to 256, so the shift by 8 divides them out and white stays 255.
    uint8_t grey = uint8_t((77 * r + 151 * g + 28 * b) >> 8);
    m.toward(gool::make_argb(grey, grey, grey, m.alpha()), f);
  } else if (is(u"sepia")) {
    double r = m.color >> 16 & 0xFF, g = m.color >> 8 & 0xFF, b = m.color & 0xFF;
    // The red weights add up to 1.351, so white would give about 344; clamping before the cast
    // keeps it at 255.
    auto channel = [](double x) { return uint8_t(color_clamp(x, 0, 255)); };
    m.toward(gool::make_argb(channel(0.393 * r + 0.769 * g + 0.189 * b), channel(0.349 * r + 0.686 * g + 0.168 * b),
                             channel(0.272 * r + 0.534 * g + 0.131 * b), m.alpha()),
             f);
  } else if (is(u"mix")) {
    gool::argb target;
    if (!mix_target || !color_base(c, *mix_target, target)) return false;
    m.toward(target, f);
  } else {
    return false;
  }
  return true;
}

tool::value color_morph(element_context& c, const tool::function_value& f, const tool::array<tool::value>& args) {
  if (args.length() < 2) return tool::value();
  morph_state m;
  if (!color_base(c, args[0], m.color)) return tool::value();
  const tool::value* mix_target = nullptr;
  // The colour to mix with is the second argument, taken only if something follows it, as in
  // morph(red, blue, mix: 50%). Given without a name, it is passed over by the loop below.
  if (f.items.size() > 2) {
    const tool::value& second = f.items.value_at(1);
    if (second.type() == tool::value::t_color || is_color_function_value(second)) mix_target = &second;
  }
  // Changes apply in the order written, each to the colour the earlier ones left.
  for (size_t i = 1; i < f.items.size(); ++i) {
    const auto& item = f.items.item_at(int64_t(i));
    if (item.key.is_undefined() || item.val.is_undefined()) continue;
    tool::ustring name = item.key.to_string();
    if (!morph_apply(m, name.to_slice(), item.val, mix_target, c)) return tool::value();
  }
  return color_value_of(m.color);
}

tool::value color_variable(element_context& c, const tool::array<tool::value>& args) {
  if (args.length() == 0 || !args[0].is_string()) return tool::value();
  tool::string name;
  tool::wide_to_ansi(name, args[0].get_chars());
  tool::value found;
  // A variable that is found wins; otherwise the second argument is the fallback, returned as
  // given without evaluation.
  if (c.find_variable(name, false, found)) return found;
  return args.length() > 1 ? args[1] : tool::value();
}

}  // namespace

tool::value eval_color_function(element_context& c, const tool::value& call) {
  const tool::function_value* f = call.get_function();
  if (!f) return tool::value();
  tool::wchars name = f->name.to_slice();
  auto is = [&](const char16_t* n) { return name == tool::wchars(n); };
  // Answered before the arguments are gathered, since it uses none. Without a style the call stays
  // unevaluated, and an unset colour gives undefined.
  if (is(u"currentcolor")) {
    if (!c.get_style()) return call;
    gool::color_ref word = c.get_style()->color;
    return word == gool::color_unset ? tool::value() : tool::value::make_color(word);
  }
  tool::array<tool::value> args = color_arguments(*f);
  if (is(u"rgb") || is(u"rgba")) return color_rgb(call, args);
  if (is(u"hsl") || is(u"hsv")) return color_hsl_hsv(args, is(u"hsl"));
  if (is(u"tint")) return color_tint(c, args);
  if (is(u"morph")) return color_morph(c, *f, args);
  if (is(u"color")) return color_variable(c, args);
  return tool::value();
}

}  // namespace html
