/*
 * Checks how script values are recognised as colours and turned into a color_ref.
 * is_color_function_value looks for a function value with one of the known colour function names,
 * and value_to_color_ref converts values that already hold a colour. Nothing is evaluated or
 * parsed on the way, so a colour function or a string gives color_unset.
 */
#include <gtest/gtest.h>

#include "gool/color_value.h"
#include "tool/value/value.h"
#include "tool/value/value_objects.h"

namespace {

using tool::value;

// The function gets a name but no arguments, which is enough because recognition goes by the name.
value function_named(const char16_t* name) {
  auto* call = new tool::function_value();
  call->name = name;
  return value::make_function(call);
}

TEST(ColorValue, ColourFunctionsAreRecognisedByExactName) {
  for (const char16_t* name : {u"rgb", u"rgba", u"color", u"hsl", u"hsv", u"tint", u"morph", u"currentcolor"})
    EXPECT_TRUE(html::is_color_function_value(function_named(name)));
  for (const char16_t* name : {u"RGB", u"rgbx", u"url", u""})
    EXPECT_FALSE(html::is_color_function_value(function_named(name)));
  // The right name is not sufficient: a symbol called rgb is no function, and neither is a
  // finished colour value.
  EXPECT_FALSE(html::is_color_function_value(value::make_symbol(u"rgb")));
  EXPECT_FALSE(html::is_color_function_value(value::make_color(0x000000FF)));
}

TEST(ColorValue, ValueToColorRef) {
  struct case_t {
    const char* what;
    value v;
    gool::color_ref expected;
  };
  // "inherit" has its own result, so a caller can tell it from no colour, while the other nulls
  // give color_unset. Colours pass through unchanged, system references included. The integer 0xFF
  // would be opaque red as a packed colour, but a plain number is not accepted as one.
  const case_t cases[] = {
      {"undefined", value(), gool::color_unset},
      {"inherit", value::make_null(value::null_inherit), gool::color_inherit},
      {"null", value::make_null(), gool::color_unset},
      {"none", value::make_null(value::null_none), gool::color_unset},
      {"colour", value::make_color(0x800000FF), 0x800000FF},
      {"system colour", value::make_color(gool::system_color_ref(13)), gool::system_color_ref(13)},
      {"rgba components", value::make_color_rgba(1, 2, 3, 255), gool::make_packed(1, 2, 3)},
      {"colour function", function_named(u"rgb"), gool::color_unset},
      {"integer", value::make_int(0xFF), gool::color_unset},
      {"string", value::make_string(u"red"), gool::color_unset},
  };
  for (const auto& c : cases) EXPECT_EQ(html::value_to_color_ref(c.v), c.expected) << c.what;
}

}  // namespace
