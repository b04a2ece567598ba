// Colours from numbers, CSS text, channels, HSV and HSL, and back. Channels made from numbers
// keep the low 8 bits of their integer, as colour words always did; the integer is taken with
// saturating conversion, so no number gives an undefined result. Colours have no operator set:
// arithmetic goes through "valueOf" and "==" compares identity.
#include "xdomjs/values/color_class.h"

#include <algorithm>
#include <cmath>

#include "gool/color_interpolate.h"
#include "gool/color_space.h"
#include "tool/format/c_number.h"
#include "tool/format/format.h"
#include "tool/format/saturate.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/values/unit_coercions.h"
#include "xdomjs/values/value_class_frame.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

// Script arguments are turned into one gool::argb word, worked on in that form, and wrapped by
// color_object, which repacks the word for storage. Methods and getters take the opposite path,
// reading their receiver back with js_to_color. The functions that scripts call run their bodies
// inside binding_call, so they go into the tables without a further wrapper. Makers return new
// objects, and no function here changes an existing colour.
constexpr gool::argb opaque_black = 0xFF000000u;

// The constructor passes its new_target on; the static makers leave it undefined.
JSValue color_object(JSContext* ctx, gool::argb c, JSValueConst new_target = JS_UNDEFINED) {
  return new_color_object(ctx, gool::packed_from_argb(c), new_target);
}

double number_or_zero(JSContext* ctx, int argc, JSValueConst* argv, int i) {
  return i < argc ? js_to_number(ctx, argv[i]) : 0;
}

// A channel of fraction x: x × 255 (+ 0.5 when rounded) truncated, its low 8 bits.
uint8_t fraction_byte(double x, bool rounded) { return tool::saturate_low_byte(x * 255 + (rounded ? 0.5 : 0)); }
uint8_t float_fraction_byte(double x) { return tool::saturate_low_byte(double(float(x) * 255.0f)); }

// The fourth argument of the static makers: present only as a script number.
bool alpha_number(JSContext* ctx, int argc, JSValueConst* argv, double& a) {
  // Leaves a untouched when it returns false, so a caller's preset value stands. A numeric string
  // such as "0.5" doesn't count as an alpha.
  if (argc < 4 || !JS_IsNumber(argv[3])) return false;
  a = js_to_number(ctx, argv[3]);
  return true;
}

JSValue construct_color(JSContext* ctx, JSValueConst new_target, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    // The argument count alone picks the form. With none, two, or more than four arguments the
    // colour stays opaque black and the arguments are not read.
    gool::argb c = opaque_black;
    if (argc == 1) {
      c = js_to_color(ctx, argv[0]);
    } else if (argc == 3 || argc == 4) {
      uint8_t channel[4] = {0, 0, 0, 255};
      // Rounds to the nearest byte, so new Color(1, 0.5, 0) has channels 255, 128, 0, where
      // Color.rgb with the same numbers has 255, 127, 0. With three arguments the preset 255
      // remains as alpha.
      for (int i = 0; i < argc; ++i) channel[i] = fraction_byte(js_to_number(ctx, argv[i]), true);
      c = gool::make_argb(channel[0], channel[1], channel[2], channel[3]);
    }
    return color_object(ctx, c, new_target);
  });
}

JSValue color_rgb(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    uint8_t channel[3];
    for (int i = 0; i < 3; ++i) channel[i] = float_fraction_byte(number_or_zero(ctx, argc, argv, i));
    double a = 1;
    uint8_t alpha = alpha_number(ctx, argc, argv, a) ? float_fraction_byte(a) : 255;
    return color_object(ctx, gool::make_argb(channel[0], channel[1], channel[2], alpha));
  });
}

JSValue color_rgb_bytes(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    uint8_t channel[3];
    // The cast keeps the low 8 bits, so an integer of 256 becomes 0 and -1 becomes 255.
    for (int i = 0; i < 3; ++i) channel[i] = uint8_t(i < argc ? js_to_int(ctx, argv[i]) : 0);
    uint8_t alpha = 255;
    int32_t a = 0;
    if (argc > 3 && !JS_IsNull(argv[3]) && !JS_IsUndefined(argv[3])) {
      // An alpha that can't be converted counts as absent. JS_ToInt32 leaves its exception pending
      // on failure, so it is taken and freed here; otherwise it would surface later although the
      // call succeeded.
      if (JS_ToInt32(ctx, &a, argv[3]) == 0) alpha = uint8_t(a);
      else JS_FreeValue(ctx, JS_GetException(ctx));
    }
    return color_object(ctx, gool::make_argb(channel[0], channel[1], channel[2], alpha));
  });
}

// hsv and hsl: three numbers and an alpha fraction.
template <bool Hsv>
JSValue color_from_space(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    double h = number_or_zero(ctx, argc, argv, 0), s = number_or_zero(ctx, argc, argv, 1);
    double third = number_or_zero(ctx, argc, argv, 2), a = 1;
    uint8_t alpha = alpha_number(ctx, argc, argv, a) ? tool::saturate_low_byte(a * 255) : 255;
    gool::rgb_bytes b;
    if constexpr (Hsv) {
      auto unit = [](double x) { return std::clamp(x, 0.0, 1.0); };
      // Hue is clamped, not wrapped: 360 becomes 359.99 and -30 becomes 0. The HSL branch passes
      // its numbers on as they come.
      b = gool::hsv_to_rgb_bytes(std::clamp(h, 0.0, 359.99), unit(s), unit(third));
    } else {
      b = gool::hsl_to_rgb_bytes(h, s, third);
    }
    return color_object(ctx, gool::make_argb(b.red, b.green, b.blue, alpha));
  });
}

// hsv2rgb and rgb2hsv: four numbers in, four numbers out; alpha 1 unless passed.
template <bool ToRgb>
JSValue color_convert(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    double x = number_or_zero(ctx, argc, argv, 0), y = number_or_zero(ctx, argc, argv, 1);
    double z = number_or_zero(ctx, argc, argv, 2), a = 1;
    // The result can be ignored because a already holds the default of 1.
    alpha_number(ctx, argc, argv, a);
    float out[4];
    if constexpr (ToRgb) {
      gool::rgb_fractions c = gool::hsv_to_rgb(x, y, z);
      out[0] = float(c.red), out[1] = float(c.green), out[2] = float(c.blue);
    } else {
      gool::hsv c = gool::rgb_to_hsv(x, y, z);
      out[0] = float(c.hue), out[1] = float(c.saturation), out[2] = float(c.value);
    }
    // Alpha takes no part in the conversion and is neither clamped nor scaled; it only loses
    // precision in the cast to float.
    out[3] = float(a);
    return float_array_to_js(ctx, tool::slice<float>(out, 4));
  });
}

JSValue color_morph(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    gool::argb from = argc > 0 ? js_to_color(ctx, argv[0]) : opaque_black;
    gool::argb to = argc > 1 ? js_to_color(ctx, argv[1]) : opaque_black;
    // NaN compares false with both bounds and so passes through the clamp, which is why the next
    // line replaces it with 0.
    double t = std::clamp(number_or_zero(ctx, argc, argv, 2), 0.0, 1.0);
    return color_object(ctx, gool::interpolate(from, to, std::isnan(t) ? 0 : t));
  });
}

// These four rely on the cast dropping the higher bits: for 0x80336699, the shift by 16 leaves
// 0x8033 and the cast keeps 0x33.
uint8_t red(gool::argb c) { return uint8_t(c >> 16); }
uint8_t green(gool::argb c) { return uint8_t(c >> 8); }
uint8_t blue(gool::argb c) { return uint8_t(c); }
uint8_t alpha(gool::argb c) { return uint8_t(c >> 24); }

// Without an argument, alpha is written only if the colour is not opaque: red 51, green 102, blue
// 153 with alpha 128 gives "#33669980", and with alpha 255 "#336699". Format names are
// case-sensitive, upper case for hex and lower case for the functional notation; an unknown name
// gives an empty string.
tool::string color_text(JSContext* ctx, gool::argb c, int argc, JSValueConst format) {
  tool::string f = argc == 0 ? tool::string(alpha(c) == 255 ? "RGB" : "RGBA") : js_to_string(ctx, format);
  if (f == "RGB") return tool::format("#%02x%02x%02x", red(c), green(c), blue(c));
  if (f == "RGBA") return tool::format("#%02x%02x%02x%02x", red(c), green(c), blue(c), alpha(c));
  if (f == "rgb") return tool::format("rgb(%d,%d,%d)", red(c), green(c), blue(c));
  if (f == "rgba") {
    tool::string a = tool::c_number(alpha(c) / 255.0, true, 3);
    return tool::format("rgba(%d,%d,%d,%s)", red(c), green(c), blue(c), a.c_str());
  }
  return tool::string();
}

JSValue color_to_string(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    tool::string s = color_text(ctx, js_to_color(ctx, self), argc, arg_at(argc, argv, 0));
    return JS_NewStringLen(ctx, s.c_str(), s.length());
  });
}

JSValue color_value_of(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  // The packed word goes out as a signed 32-bit integer, so a word with its top bit set shows as a
  // negative number.
  return binding_call(ctx, [&] { return JS_NewInt32(ctx, int32_t(gool::packed_from_argb(js_to_color(ctx, self)))); });
}

// The channel getters: the magic is the channel's shift in ARGB, 256 marks the byte forms.
JSValue color_channel(JSContext* ctx, JSValueConst self, int magic) {
  return binding_call(ctx, [&] {
    // The mask strips the byte flag from the shift: "R" has magic 16 | 256 = 272, and 272 & 0xFF
    // is 16 again. For a red byte of 128, "R" returns 128 and "r" about 0.502.
    auto byte = uint8_t(js_to_color(ctx, self) >> (magic & 0xFF));
    return magic & 256 ? JS_NewInt32(ctx, byte) : number_to_js(byte / 255.0);
  });
}

template <bool Hsv>
JSValue color_space_of(JSContext* ctx, JSValueConst self) {
  return binding_call(ctx, [&] {
    gool::argb c = js_to_color(ctx, self);
    float out[4];
    if constexpr (Hsv) {
      gool::hsv s = gool::rgb_bytes_to_hsv(red(c), green(c), blue(c));
      out[0] = float(s.hue), out[1] = float(s.saturation), out[2] = float(s.value);
    } else {
      gool::hsl s = gool::rgb_bytes_to_hsl(blue(c), green(c), red(c));
      out[0] = float(s.hue), out[1] = float(s.saturation), out[2] = float(s.lightness);
    }
    // Alpha comes last as a fraction, so an opaque colour ends its array with 1.
    out[3] = float(alpha(c) / 255.0);
    return float_array_to_js(ctx, tool::slice<float>(out, 4));
  });
}

// The flag 256 lies above the largest shift, 24, so the two share the magic without overlapping.
JSCFunctionListEntry channel(const char* name, int shift, bool bytes) {
  return entry::getter_magic(name, color_channel, int16_t(shift | (bytes ? 256 : 0)));
}

}  // namespace

void register_color_class(JSContext* ctx, JSValueConst namespace_object) {
  // channel() runs when the table is first initialised, on the first registration; later calls
  // reuse the same entries. Static storage also keeps them alive for function properties that
  // QuickJS creates lazily.
  static const JSCFunctionListEntry members[] = {
      entry::string_property("[Symbol.toStringTag]", "Graphics.Color", JS_PROP_CONFIGURABLE),
      entry::method("toString", 1, color_to_string),
      entry::method("valueOf", 0, color_value_of),
      channel("r", 16, false), channel("g", 8, false), channel("b", 0, false), channel("a", 24, false),
      channel("R", 16, true),  channel("G", 8, true),  channel("B", 0, true),  channel("A", 24, true),
      entry::getter("hsv", color_space_of<true>),
      entry::getter("hsl", color_space_of<false>),
  };
  // Case carries meaning here as in the getters: "rgb" takes fractions of 1, "RGB" takes byte
  // values.
  static const JSCFunctionListEntry statics[] = {
      entry::method("rgb", 4, color_rgb),
      entry::method("RGB", 4, color_rgb_bytes),
      entry::method("hsv", 4, color_from_space<true>),
      entry::method("hsl", 4, color_from_space<false>),
      entry::method("hsv2rgb", 4, color_convert<true>),
      entry::method("rgb2hsv", 4, color_convert<false>),
      entry::method("morph", 3, color_morph),
  };
  register_class_frame(ctx, {value_class::color, "Color", members, {}, statics, construct_color, 4, false},
                       namespace_object, true);
}

}  // namespace qjs
