// Declared values evaluated for an element: variables through behaviors, the element, styles and
// ancestors; colour functions against Python's colorsys; length(); cycles and deep chains.
#include "html/css/element_context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "html/behaviors/ctl.h"
#include "html/css/call_value.h"
#include "html/css/value_fixture.h"
#include "html/markup/attribute_names.h"
#include "html/style/style.h"

namespace {

using tool::value;
using value_fixture::sized_element;
using value_fixture::value_view;

value eval_symbol(const char16_t* s) { return value::make_string(tool::wchars(s)); }
// Takes the percentage as written, so 50 means 50% and not a fraction.
value eval_percent(double p) { return value::make_length(p, value::unit_percent); }
// Variables are stored under numeric ids, without the leading dashes. The tests set them by id,
// while the var() calls name them by text.
uint32_t eval_var_id(const char* name) { return html::attribute_id_of_cstr(name); }

// The colour word of an evaluated value as 0xAARRGGBB, or 1 when it is not a colour.
uint64_t eval_argb(const value& v) {
  // Callers must check for 1 before they look at channels, since it could also be read as a word
  // with blue 1.
  if (v.type() != value::t_color) return 1;
  return gool::resolve_color(v.bits());
}

value eval_call(const char16_t* name, std::initializer_list<value> args) { return html::make_call_value(name, args); }
value eval_named(const char16_t* name, value positional, const char16_t* key, value named) {
  value call = html::make_call_value(name, {positional});
  // The named argument goes into the same item map as the positional one, but under a symbol as
  // its key.
  call.get_function()->items.set(eval_symbol(key), named);
  return call;
}

// A behavior that supplies one variable.
class variable_behavior : public html::ctl {
public:
  variable_behavior(uint32_t id, value v) : id(id), v(v) {}
  // Returning true means io now holds the variable's value. For another name it returns false and
  // leaves io alone, which lets the search go on to the next source.
  bool get_style_value(html::view*, html::element*, uint32_t name_id, value& io) override {
    if (name_id != id) return false;
    io = v;
    return true;
  }
  uint32_t id;
  value v;
};

// root > middle > leaf, with "accent" red on the root.
struct eval_scene {
  value_view view;
  tool::handle<sized_element> root{new sized_element}, middle{new sized_element}, leaf{new sized_element};
  eval_scene() {
    // Only the links from child to parent are set, as the search for a variable climbs upwards.
    middle->set_parent_link(root.ptr());
    leaf->set_parent_link(middle.ptr());
    // In the stored colour word red is the lowest byte and a zero top byte means opaque, so
    // 0x000000FF comes back from eval_argb as 0xFFFF0000. Likewise 0x00FF0000 is blue.
    root->extras().css_variables.set(eval_var_id("accent"), value::make_color(0x000000FF));
  }
  // Each evaluation gets a new context for the leaf, so changes a test makes to the scene between
  // two calls are seen by the second one. Without a style argument the context has no given style.
  value eval(const value& v, const html::style* s = nullptr) {
    html::element_context c(&view, leaf.ptr());
    c.set_style(s);
    return html::eval_css_value(c, v);
  }
};

TEST(CssValueEvaluation, VariablesFromAncestors) {
  eval_scene s;
  constexpr uint64_t red = 0xFFFF0000;
  EXPECT_EQ(eval_argb(s.eval(eval_call(u"var", {eval_symbol(u"accent")}))), red);
  EXPECT_EQ(eval_argb(s.eval(eval_call(u"var", {eval_symbol(u"--accent")}))), red);
  EXPECT_EQ(eval_argb(s.eval(eval_call(u"color", {eval_symbol(u"accent")}))), red);
  EXPECT_EQ(eval_argb(s.eval(eval_call(u"var", {eval_symbol(u"ACCENT")}))), red) << "names ignore case";
  // The second argument is the fallback, used because no source defines the name. Without one, as
  // in the next check, the result is undefined.
  EXPECT_EQ(eval_argb(s.eval(eval_call(u"var", {eval_symbol(u"missing"), value::make_color(0x00FF0000)}))), 0xFF0000FFu);
  EXPECT_TRUE(s.eval(eval_call(u"var", {eval_symbol(u"missing")})).is_undefined());
  // Nested: an array and a call rebuilt from evaluated items.
  value list = value::make_array(0, value::list_space);
  list.push(eval_call(u"var", {eval_symbol(u"accent")}));
  list.push(value::make_int(3));
  value out = s.eval(list);
  ASSERT_TRUE(out.is_array());
  // The rebuilt array must keep its separator kind, since that is what tells a space list from a
  // slash list.
  EXPECT_EQ(out.units(), unsigned(value::list_space));
  EXPECT_EQ(eval_argb(out.array_items()[0]), red);
}

// The value numbers rise with priority, from 1 on the root to 6 in the behavior. Each source is
// taken away after it has won, so the next one down must answer. The order of these removals is
// what the checks rely on.
TEST(CssValueEvaluation, LookupOrder) {
  eval_scene s;
  uint32_t id = eval_var_id("order-test");
  tool::handle<html::style> used(new html::style), given(new html::style);
  s.root->extras().css_variables.set(id, value::make_int(1));
  s.middle->extras().css_variables.set(id, value::make_int(2));
  used->vars.set(id, value::make_int(3));
  s.leaf->used_style = used;
  given->vars.set(id, value::make_int(4));
  s.leaf->extras().css_variables.set(id, value::make_int(5));
  s.leaf->attach_behavior(&s.view, new variable_behavior(id, value::make_int(6)));
  value call = eval_call(u"var", {eval_symbol(u"order-test")});
  EXPECT_EQ(s.eval(call, given.ptr()).get_int32(), 6) << "behaviors first";
  s.leaf->detach_all_behaviors(&s.view);
  EXPECT_EQ(s.eval(call, given.ptr()).get_int32(), 5) << "then the element's own";
  // An empty map takes the place of the leaf's own variables, which uncovers the given style.
  s.leaf->extras().css_variables = html::var_map();
  EXPECT_EQ(s.eval(call, given.ptr()).get_int32(), 4) << "then the given style";
  EXPECT_EQ(s.eval(call).get_int32(), 3) << "then the used style";
  s.leaf->used_style = nullptr;
  // The nearest ancestor wins: the middle element's 2 hides the root's 1.
  EXPECT_EQ(s.eval(call).get_int32(), 2) << "then the parents";
}

TEST(CssValueEvaluation, DeepChainsAndCycles) {
  value_view view;
  tool::handle<sized_element> root(new sized_element);
  html::element* p = root.ptr();
  tool::array<tool::handle<html::element>> chain;
  // The chain is 100000 elements long, so a search that called itself once per parent could run
  // out of stack before it reached the root.
  for (int i = 0; i < 100000; ++i) {
    tool::handle<html::element> c(new sized_element);
    c->set_parent_link(p);
    // The array holds a handle to each element, which keeps the chain alive and lets the end of
    // the test release it one element at a time.
    chain.push(c);
    p = c.ptr();
  }
  root->extras().css_variables.set(eval_var_id("far"), value::make_int(7));
  html::element_context c(&view, p);
  EXPECT_EQ(html::eval_css_value(c, eval_call(u"var", {eval_symbol(u"far")})).get_int32(), 7);
  // a -> b -> a, and a variable that holds a call referring to itself.
  root->extras().css_variables.set(eval_var_id("cycle-a"), eval_call(u"var", {eval_symbol(u"cycle-b")}));
  // This half of the cycle has a fallback of 9, so the cycle is also met where another value is on
  // offer. The outcome is not checked.
  root->extras().css_variables.set(eval_var_id("cycle-b"), eval_call(u"var", {eval_symbol(u"cycle-a"), value::make_int(9)}));
  root->extras().css_variables.set(eval_var_id("self"), eval_call(u"rgb", {eval_call(u"var", {eval_symbol(u"self")}), value::make_int(0), value::make_int(0)}));
  // Three references to itself in one call would triple the work at each level, 3 then 9 then 27,
  // so a limit on depth alone might still take far too long.
  root->extras().css_variables.set(eval_var_id("fan"), eval_call(u"rgb", {eval_call(u"var", {eval_symbol(u"fan")}), eval_call(u"var", {eval_symbol(u"fan")}), eval_call(u"var", {eval_symbol(u"fan")})}));
  for (const char16_t* name : {u"cycle-a", u"self", u"fan"}) {
    // The element just below the root is enough here, as the cycles do not depend on a long climb.
    html::element_context fresh(&view, chain[0].ptr());
    (void)html::eval_css_value(fresh, eval_call(u"var", {eval_symbol(name)}));
  }
  while (!chain.is_empty()) chain.pop();  // unlinked from the bottom, so no release recurses
  // The cycle checks have no expected value: coming back at all, without a hang or a crash, is the
  // result.
  SUCCEED();
}

TEST(CssValueEvaluation, RgbForms) {
  eval_scene s;
  value space = value::make_array(0, value::list_space);
  for (int n : {255, 0, 0}) space.push(value::make_int(n));
  // This is the form "255 0 0 / 50%": a slash list whose first item is the space list of channels
  // and whose second is the alpha.
  value slash = value::make_array(0, value::list_slash);
  slash.push(space);
  slash.push(eval_percent(50));
  // Halves round down, so 50% of 255 is 127, or 0x7F. In the last row the integer 300 keeps only
  // its low byte, 300 - 256 = 44 = 0x2C, and the float 1 counts as a full fraction, 0xFF.
  struct row {
    value call;
    uint64_t expected;
  } rows[] = {
      {eval_call(u"rgb", {slash}), 0x7FFF0000},
      {eval_call(u"rgb", {space}), 0xFFFF0000},
      {eval_call(u"rgba", {value::make_int(255), value::make_int(0), value::make_int(0), value::make_float(0.5)}), 0x7FFF0000},
      {eval_call(u"rgba", {value::make_int(255), value::make_int(0), value::make_int(0), value::make_int(1)}), 0xFFFF0000},
      {eval_call(u"rgb", {value::make_int(300), eval_percent(50), value::make_float(1)}), 0xFF2C7FFF},
  };
  for (const row& r : rows) EXPECT_EQ(eval_argb(s.eval(r.call)), r.expected) << std::hex << r.expected;
  value short_call = eval_call(u"rgb", {value::make_int(255), value::make_int(0)});
  EXPECT_TRUE(s.eval(short_call).is_function()) << "two channels stay unevaluated";
  // A symbol is no channel value, so this call too comes back as it was and not as undefined.
  value bad = eval_call(u"rgb", {value::make_int(1), value::make_int(2), eval_symbol(u"x")});
  EXPECT_TRUE(s.eval(bad).is_function());
}

TEST(CssValueEvaluation, HslHsvTintAndRotateAgainstColorsys) {
  eval_scene s;
  // The meaning of a, b and c depends on kind. For hsl and hsv they are the hue in degrees and two
  // fractions; otherwise a is a packed 0xRRGGBB colour, b is the amount and c is not used to build
  // the call.
  struct row {
    const char* kind;
    double a, b, c;
    int r, g, bl;
  } rows[] = {
#include "color_reference.inc"
  };
  for (const row& r : rows) {
    std::string kind = r.kind;
    value call;
    int tolerance = 1;
    if (kind == "hsl" || kind == "hsv") {
      // Saturation and lightness must be floats to count as fractions; an integer 1 would be taken
      // differently, as HslArgumentKinds shows.
      call = eval_call(kind == "hsl" ? u"hsl" : u"hsv", {value::make_int(int(r.a)), value::make_float(r.b), value::make_float(r.c)});
    } else {
      uint32_t rgb = uint32_t(r.a);
      value base = value::make_color_rgba(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255);
      // The engine's HSL keeps lightness in whole 255ths: a few units of difference are allowed.
      tolerance = 4;
      // Tint takes its fraction as a percentage, so 0.5 becomes 50%. Any other kind left here is a
      // rotation in degrees, and since angles are made from radians it is divided by 57.2958, the
      // degrees in one radian.
      if (kind == "tint")
        call = eval_call(u"tint", {base, eval_percent(r.b * 100)});
      else
        call = eval_named(u"morph", base, u"rotate", value::make_angle(r.b / 57.2958));
    }
    uint64_t got = eval_argb(s.eval(call));
    // Stops at a result that is no colour; otherwise the marker 1 would be compared channel by
    // channel and give misleading differences.
    ASSERT_NE(got, 1u) << kind << " " << r.a << " " << r.b << " " << r.c;
    EXPECT_NEAR(int(got >> 16 & 0xFF), r.r, tolerance) << kind << " " << r.a << " " << r.b << " " << r.c;
    EXPECT_NEAR(int(got >> 8 & 0xFF), r.g, tolerance) << kind << " " << r.a << " " << r.b << " " << r.c;
    EXPECT_NEAR(int(got & 0xFF), r.bl, tolerance) << kind << " " << r.a << " " << r.b << " " << r.c;
  }
}

TEST(CssValueEvaluation, HslArgumentKinds) {
  eval_scene s;
  EXPECT_EQ(eval_argb(s.eval(eval_call(u"hsl", {value::make_int(120), eval_percent(100), eval_percent(50)}))), 0xFF00FF00u);
  // The angle is in radians, and 2.0944 is 120 degrees, so this must give the same green as the
  // plain integer 120.
  EXPECT_EQ(eval_argb(s.eval(eval_call(u"hsl", {value::make_angle(2.0944), eval_percent(100), eval_percent(50)}))), 0xFF00FF00u);
  EXPECT_EQ(eval_argb(s.eval(eval_call(u"hsl", {value::make_int(120), value::make_float(1.0), value::make_float(0.5)}))), 0xFF00FF00u);
  uint64_t grey = eval_argb(s.eval(eval_call(u"hsl", {value::make_int(120), value::make_int(1), eval_percent(50)})));
  EXPECT_EQ(grey >> 16 & 0xFF, grey & 0xFF) << "an integer is no fraction: saturation 0";
  // Too few arguments make hsl undefined, unlike rgb, which leaves a short call unevaluated.
  EXPECT_TRUE(s.eval(eval_call(u"hsl", {value::make_int(1), value::make_int(2)})).is_undefined());
  EXPECT_TRUE(s.eval(eval_call(u"hsv", {value::make_int(1), value::make_int(2), value::make_int(3), eval_symbol(u"x")})).is_undefined());
  // Converting a double that is not finite or is out of range to an integer is undefined in C++,
  // so such arguments need limiting first. The check asks only that a colour comes out, not which
  // one.
  for (double n : {double(NAN), double(INFINITY), -double(INFINITY), 1e300})
    EXPECT_EQ(s.eval(eval_call(u"hsl", {value::make_float(n), value::make_float(n), value::make_float(n), value::make_float(n)})).type(), unsigned(value::t_color));
}

TEST(CssValueEvaluation, MorphTintColorAndCurrentColor) {
  eval_scene s;
  value red = value::make_color_rgba(255, 0, 0, 255);
  // Turning red by 120 degrees of hue gives pure green.
  EXPECT_EQ(eval_argb(s.eval(eval_named(u"morph", red, u"rotate", value::make_angle(120 / 57.2958)))), 0xFF00FF00u);
  EXPECT_EQ(eval_argb(s.eval(eval_named(u"morph", red, u"opacity", value::make_float(0.5)))), 0x7FFF0000u);
  EXPECT_TRUE(s.eval(eval_named(u"morph", red, u"glow", value::make_int(1))).is_undefined());
  // This call needs two positional colours as well as a named amount, so it is built by hand;
  // eval_named takes only one. Half of each gives red 127 and blue 127.
  value mix = eval_call(u"morph", {red, value::make_color_rgba(0, 0, 255, 255)});
  mix.get_function()->items.set(eval_symbol(u"mix"), eval_percent(50));
  EXPECT_EQ(eval_argb(s.eval(mix)), 0xFF7F007Fu);
  // Full grayscale turns red into its luminance, 0.299 * 255 = 76, which is 0x4C in each channel.
  EXPECT_EQ(eval_argb(s.eval(eval_named(u"morph", red, u"grayscale", value::make_float(1)))), 0xFF4C4C4Cu);
  uint64_t light = eval_argb(s.eval(eval_call(u"tint", {red, eval_percent(50)})));
  EXPECT_EQ(light >> 16 & 0xFF, 255u);
  EXPECT_NEAR(int(light & 0xFF), 128, 2) << "half-way to white";
  uint64_t dark = eval_argb(s.eval(eval_call(u"tint", {red, eval_percent(-50)})));
  EXPECT_NEAR(int(dark >> 16 & 0xFF), 128, 2) << "half-way to black";
  // The first argument must be a colour, so a number in its place gives undefined.
  EXPECT_TRUE(s.eval(eval_call(u"tint", {value::make_int(3), eval_percent(50)})).is_undefined());
  // currentcolor: the style's colour, undefined when unset, itself without a style.
  value current = eval_call(u"currentcolor", {});
  // With no style there is no colour to ask for, so the call is kept to be evaluated later.
  EXPECT_TRUE(s.eval(current).is_function());
  tool::handle<html::style> st(new html::style);
  EXPECT_TRUE(s.eval(current, st.ptr()).is_undefined());
  st->color = 0x00FF0000;
  EXPECT_EQ(eval_argb(s.eval(current, st.ptr())), 0xFF0000FFu);
  html::element_context c(&s.view, s.leaf.ptr());
  EXPECT_EQ(html::color_from_value(c, eval_call(u"var", {eval_symbol(u"accent")})) >> 24, 0u) << "not a colour call: unset, transparent";
  // A direct rgb call is evaluated by color_from_value, whereas the var call above it is not, even
  // though its variable holds a colour.
  EXPECT_EQ(html::color_from_value(c, eval_call(u"rgb", {value::make_int(1), value::make_int(2), value::make_int(3)})), 0xFF010203u);
}

TEST(CssValueEvaluation, LengthCalls) {
  eval_scene s;
  // The variable sits on the root and the context is the leaf's, so length() has to search the
  // ancestors as var() does.
  s.root->extras().css_variables.set(eval_var_id("gap"), value::make_length(12, value::unit_px));
  html::element_context c(&s.view, s.leaf.ptr());
  EXPECT_EQ(html::length_from_value_in(c, eval_call(u"length", {eval_symbol(u"gap")})).to_string(), u"12px");
  // The name is not defined anywhere, so the second argument is returned.
  EXPECT_EQ(html::eval_length_function(c, eval_call(u"length", {eval_symbol(u"none"), value::make_int(3)})).get_int32(), 3);
  // The first argument must be a name. A number there gives undefined, while a value that is no
  // call at all, as in the next check, is passed through unchanged.
  EXPECT_TRUE(html::eval_length_function(c, eval_call(u"length", {value::make_int(3)})).is_undefined());
  EXPECT_EQ(html::eval_length_function(c, value::make_int(4)).get_int32(), 4);
  // The test for a length call does not need arguments, so an empty call counts as one.
  EXPECT_TRUE(html::is_length_function_value(eval_call(u"length", {})));
  EXPECT_FALSE(html::is_length_function_value(value::make_int(1)));
}

}  // namespace
