// Filter lists are checked call by call and kept as declared; image transformations become
// filter objects at once, each refused call reported once with the name of what was wrong.
#include "html/style/filter_values.h"

#include <algorithm>
#include <numbers>

#include "gool/color_space.h"
#include "gool/color_value.h"
#include "gool/image_filters.h"
#include "html/style/image_layer.h"
#include "html/style/style_values.h"
#include "html/style/transform_values.h"
#include "html/style/value_parsers.h"
#include "html/view/debug_printf.h"
#include "tool/value/value_objects.h"

namespace html {

namespace {

// Keeps the argument values in order and drops their names, since the checks and builders below go
// by position.
tool::array<tool::value> filter_call_args(const tool::function_value& call) {
  tool::array<tool::value> args;
  for (const auto& item : call.items.items()) args.push(item.val);
  return args;
}

// Counts kinds and ignores order: two lengths and a colour pass with the colour first or last,
// while one length and a colour fail for want of a second length.
bool filter_shadow_args(tool::slice<tool::value> args) {
  int lengths = 0, colors = 0;
  for (const tool::value& a : args) {
    // A bare integer 0 counts as a length, as CSS allows a zero without a unit; another bare
    // number refuses the call.
    if (is_length_value(a) || (a.type() == tool::value::t_int && a.get_int() == 0)) ++lengths;
    else if (is_color_item_value(a)) ++colors;
    else return false;
  }
  return lengths >= 2 && lengths <= 4 && colors <= 1;
}

// Judges a call without converting it, as the list keeps the declared value. An unknown name is
// refused.
bool filter_call_accepted(const tool::value& item) {
  if (!item.is_function()) return false;
  const tool::function_value& call = *item.get_function();
  tool::array<tool::value> args = filter_call_args(call);
  tool::wchars name = call.name.to_slice();
  // Exactly one argument, and of the given kind; the length is tested first, so args[0] is not
  // touched on an empty call.
  auto one = [&](bool (*kind)(const tool::value&)) { return args.length() == 1 && kind(args[0]); };
  if (name == tool::wchars(u"blur")) return one(is_length_value);
  for (const char16_t* n : {u"brightness", u"contrast", u"grayscale", u"opacity", u"saturate", u"sepia"})
    if (name == tool::wchars(n)) return one(is_number_or_percent_value);
  if (name == tool::wchars(u"hue-rotate")) return one(is_angle_value);
  if (name == tool::wchars(u"invert")) return true;
  if (name == tool::wchars(u"drop-shadow")) return filter_shadow_args(args.to_slice());
  return false;
}

// Formats with a %S print the text; the others go with the empty default.
void transformation_error(const char* format, const tool::ustring& text = tool::ustring()) {
  debug_printf(debug_source::css, debug_severity::error, format, text.c_str());
}

// A colour argument: words first become values, then the colour parser reads them.
bool transformation_color(gool::argb& out, const tool::value& v) {
  tool::value item = v.is_string() ? word_to_value(v.get_chars()) : v;
  gool::color_ref c = gool::color_unset;
  if (!parse_color_value(c, item)) return false;
  // Resolving here fixes the colour at parse time, so the filters hold a plain argb and no
  // symbolic reference.
  out = gool::resolve_color(c);
  return true;
}

// Alpha is dropped: 0xFF336699 is passed on as 0x33, 0x66 and 0x99.
gool::hsv transformation_hsv(gool::argb c) { return gool::rgb_bytes_to_hsv(uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)); }

tool::handle<gool::image_filter> color_schema_filter(tool::slice<tool::value> args) {
  // Has to come before the general path: one argument is a valid count there, and the word would
  // be read as the colour of a one-colour schema.
  if (args.length == 1 && args[0].is_string() && args[0].get_chars() == tool::wchars(u"system")) {
    const uint32_t codes[5] = {0x15, 0x10, 0x0F, 0x16, 0x14};
    gool::argb colors[5];
    for (int i = 0; i < 5; ++i) colors[i] = gool::resolve_color(gool::system_color_ref(codes[i]));
    return new gool::image_filter_color_schema_5(colors);
  }
  // This check also bounds the loop below, which writes one entry of colors per argument and has
  // room for five.
  if (args.length != 1 && args.length != 5) {
    transformation_error("image-transformation, color-schema() function: wrong number of arguments - either 1 or 5\n");
    return nullptr;
  }
  gool::argb colors[5] = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
  for (size_t i = 0; i < args.length; ++i)
    if (!transformation_color(colors[i], args[i])) {
      transformation_error("image-transformation, color-schema() function: bad color value\n");
      return nullptr;
    }
  if (args.length == 1) return new gool::image_filter_color_schema_1(colors[0]);
  return new gool::image_filter_color_schema_5(colors);
}

// Keeps the number between 0 and high: with high 1, an argument of 1.7 gives 1 and -0.2 gives 0.
float clamped_number(const tool::value& v, float high) { return std::clamp(float(v.get_double(0)), 0.0f, high); }

// "contrast", "brightness" and "gamma": one value of the three, the others at their defaults.
tool::handle<gool::image_filter> one_cbg_filter(tool::wchars name, tool::slice<tool::value> args) {
  if (args.length != 1) {
    transformation_error("image-transformation, %S() function: wrong number of arguments - 1\n", tool::ustring(name));
    return nullptr;
  }
  // Ordered as the constructor takes them: contrast, brightness, gamma. A call of contrast(0.7)
  // builds the filter from 0.7, 0.5 and 1.
  float values[3] = {0.5f, 0.5f, 1.0f};
  // The caller passes just these three names, so whatever is not one of the first two is "gamma".
  int which = name == tool::wchars(u"contrast") ? 0 : name == tool::wchars(u"brightness") ? 1 : 2;
  values[which] = clamped_number(args[0], 1.0f);
  return new gool::image_filter_contrast_brightness_gamma(values[0], values[1], values[2]);
}

tool::handle<gool::image_filter> cbg_filter(tool::slice<tool::value> args) {
  if (args.length != 3) {
    transformation_error("image-transformation, contrast-brightness-gamma() function: wrong number of arguments - 3\n");
    return nullptr;
  }
  // Gamma has a wider range than the other two: arguments 2, 0.5 and 3 become 1, 0.5 and 3.
  return new gool::image_filter_contrast_brightness_gamma(clamped_number(args[0], 1), clamped_number(args[1], 1),
                                                          clamped_number(args[2], 4));
}

// Reports a wrong count itself, so a caller just returns null, and args[0] exists once this has
// returned true.
bool one_argument(tool::slice<tool::value> args, const char16_t* name) {
  if (args.length == 1) return true;
  transformation_error("image-transformation, %S() function: wrong number of arguments - 1\n", tool::ustring(name));
  return false;
}

tool::handle<gool::image_filter> colorize_filter(tool::slice<tool::value> args) {
  if (!one_argument(args, u"colorize")) return nullptr;
  gool::argb c = 0;
  // On success c is complete and its alpha goes along; a refused colour is reported with the
  // argument's own text.
  if (transformation_color(c, args[0])) return new gool::image_filter_colorize(c);
  transformation_error("image-transformation, colorize() function: bad color value: %S\n", args[0].to_string());
  return nullptr;
}

tool::handle<gool::image_filter> hue_filter(tool::slice<tool::value> args) {
  if (!one_argument(args, u"hue")) return nullptr;
  gool::argb c = 0;
  float n = 0;
  // Tried in the order colour, number, angle. A colour lends its hue and nothing else; a number is
  // used as it stands.
  if (transformation_color(c, args[0])) return new gool::image_filter_hue(float(transformation_hsv(c).hue));
  if (transform_number(n, args[0])) return new gool::image_filter_hue(n);
  // Angle values count in radians and the filter takes degrees, so pi / 2 becomes 90.
  if (is_angle_value(args[0])) return new gool::image_filter_hue(float(args[0].get_double() * 180 / std::numbers::pi));
  transformation_error("image-transformation, hue() function: bad hue value: %S\n", args[0].to_string());
  return nullptr;
}

tool::handle<gool::image_filter> saturation_filter(tool::slice<tool::value> args) {
  if (!one_argument(args, u"saturation")) return nullptr;
  gool::argb c = 0;
  float n = 0;
  // A colour gives the saturation from its HSV form; a number goes to the filter unscaled.
  if (transformation_color(c, args[0])) return new gool::image_filter_saturation(float(transformation_hsv(c).saturation));
  if (transform_number(n, args[0])) return new gool::image_filter_saturation(n);
  transformation_error("image-transformation, saturation() function: bad color value: %S\n", args[0].to_string());
  return nullptr;
}

tool::handle<gool::image_filter> opacity_filter(tool::slice<tool::value> args) {
  if (!one_argument(args, u"opacity")) return nullptr;
  // The value's type selects the scale: a float is the opacity itself, an integer counts in
  // 255ths. So 0.5 stays 0.5, and 128 gives about 0.502.
  if (args[0].type() == tool::value::t_float) return new gool::image_filter_opacity(float(args[0].get_double()));
  if (args[0].type() == tool::value::t_int) return new gool::image_filter_opacity(float(args[0].get_int()) / 255);
  transformation_error("image-transformation, opacity() function: bad opacity value\n");
  return nullptr;
}

}  // namespace

namespace filter_v {
bool list_t::equal(const list_t* a, const list_t* b) {
  // A null list gets length 0, so null equals null and null equals an empty list, and the loop
  // below never reaches a null pointer.
  size_t n = a ? a->items.length() : 0;
  if (n != (b ? b->items.length() : 0)) return false;
  for (size_t i = 0; i < n; ++i)
    if (!a->items[i].equals(b->items[i])) return false;
  return true;
}
}  // namespace filter_v

bool is_number_or_percent_value(const tool::value& v) {
  float n = 0;
  // transform_number decides about plain numbers; a percentage arrives as a length value with the
  // percent unit and needs its own test.
  return transform_number(n, v) || (v.type() == tool::value::t_length && v.units() == tool::value::unit_percent);
}
bool is_angle_value(const tool::value& v) { return v.type() == tool::value::t_angle; }
bool is_length_value(const tool::value& v) { return v.type() == tool::value::t_length; }

// Works in two passes: the first judges the items, the second builds the list, so target changes
// only after the last item has passed.
bool parse_filter_value(tool::handle<filter_v::list_t>& target, tool::slice<tool::value> items) {
  for (const tool::value& item : items) {
    // Ends the reading wherever it stands: the result is a new empty list, which says that "none"
    // was declared, as against a null target.
    if (is_none_value(item)) {
      target = new filter_v::list_t();
      return true;
    }
    if (!filter_call_accepted(item)) return false;
  }
  // No items at all counts as success and keeps the target.
  if (items.length) {
    tool::handle<filter_v::list_t> list(new filter_v::list_t());
    for (const tool::value& item : items) list->items.push(item);
    target = list;
  }
  return true;
}

// Null means refusal and makes the caller drop its chain, so "none" has to return a real filter
// object. An item that is neither "none" nor a call is refused without a report.
tool::handle<gool::image_filter> parse_image_filter(style&, image_layer&, const tool::value& item) {
  if (is_none_value(item)) return new gool::image_filter_none();
  if (!item.is_function()) return nullptr;
  const tool::function_value& call = *item.get_function();
  tool::array<tool::value> args = filter_call_args(call);
  tool::slice<tool::value> a = args.to_slice();
  tool::wchars name = call.name.to_slice();
  if (name == tool::wchars(u"color-schema")) return color_schema_filter(a);
  if (name == tool::wchars(u"contrast-brightness-gamma")) return cbg_filter(a);
  // These three share one builder, which needs the name to know which of its values the argument
  // replaces.
  if (name == tool::wchars(u"contrast") || name == tool::wchars(u"brightness") || name == tool::wchars(u"gamma"))
    return one_cbg_filter(name, a);
  if (name == tool::wchars(u"colorize")) return colorize_filter(a);
  if (name == tool::wchars(u"hue")) return hue_filter(a);
  if (name == tool::wchars(u"saturation")) return saturation_filter(a);
  if (name == tool::wchars(u"opacity")) return opacity_filter(a);
  if (name == tool::wchars(u"flip-x")) return new gool::image_filter_flip_x();
  if (name == tool::wchars(u"flip-y")) return new gool::image_filter_flip_y();
  transformation_error("image-transformation, function '%S' is not supported\n", call.name);
  return nullptr;
}

void parse_image_transformation_value(style& s, image_layer& layer, tool::slice<tool::value> items) {
  // Tail of the chain built so far. While it is null, the next filter becomes the head and
  // replaces the layer's former chain; later ones are linked behind it. For "~ flip-x() hue(90)"
  // the flag is set, flip-x is the head and hue its next.
  gool::image_filter* last = nullptr;
  for (const tool::value& item : items) {
    if (item.is_string() && item.get_chars() == tool::wchars(u"~")) {
      // Sets the flag and adds no filter, so the mark does not disturb the links between its
      // neighbours.
      layer.transformation_set = 1;
      continue;
    }
    tool::handle<gool::image_filter> f = parse_image_filter(s, layer, item);
    if (!f) {
      // Filters linked before the refused item go as well, and the flag is reset with them, so an
      // earlier "~" does not outlive its chain.
      layer.transformation = nullptr;
      layer.transformation_set = 0;
      return;
    }
    gool::image_filter* link = f.ptr();
    if (last) last->next = f;
    else layer.transformation = f;
    last = link;
  }
}

}  // namespace html
