// Typed values from the shape of text: keywords, integers by size, floats, dates, numbers with
// units, and everything else kept as the untrimmed string.
#include <gtest/gtest.h>

#include <string>

#include "tool/value/value.h"
#include "tool/value/value_objects.h"

namespace {

using tool::value;

// Spaces around a number are dropped, but a space inside stops it being one: " 42 " gives the
// integer 42, while " 4 2 " stays a string with its spaces. Keywords match in lower case only, so
// "True" is a string. A trailing n asks for a 64-bit integer even where 12 would fit in 32 bits.
TEST(ValueLiteral, TypesFromTheShapeOfText) {
  struct literal_case {
    const char16_t* text;
    uint32_t type;
    uint32_t units;
    const char* shown;  // null: not compared
  } cases[] = {
      {u"", value::t_undefined, 0, nullptr},
      {u"   ", value::t_string, 0, "   "},
      {u" 42 ", value::t_int, 0, "42"},
      {u" 4 2 ", value::t_string, 0, " 4 2 "},
      {u"2147483648", value::t_int64, 0, "2147483648"},
      {u"-2147483648", value::t_int, 0, "-2147483648"},
      {u"99999999999999999999", value::t_float, 0, nullptr},
      // Nineteen digits that fit in 64 bits stay integers; one past either end becomes a float.
      {u"1234567890123456789", value::t_int64, 0, "1234567890123456789"},
      {u"9223372036854775807", value::t_int64, 0, "9223372036854775807"},
      {u"-9223372036854775808", value::t_int64, 0, "-9223372036854775808"},
      {u"+0009223372036854775807", value::t_int64, 0, "9223372036854775807"},
      {u"9223372036854775808", value::t_float, 0, nullptr},
      {u"-9223372036854775809", value::t_float, 0, nullptr},
      {u"1.5", value::t_float, 0, "1.5"},
      {u"true", value::t_bool, 0, "true"},
      {u"True", value::t_string, 0, "True"},
      {u"null", value::t_null, value::null_null, nullptr},
      {u"unset", value::t_null, value::null_unset, nullptr},
      {u"initial", value::t_null, value::null_initial, nullptr},
      {u" inherit", value::t_null, value::null_inherit, nullptr},
      {u"12n", value::t_int64, 0, "12"},
      {u"2026-12-16", value::t_date, 1, nullptr},
      {u"plain words", value::t_string, 0, "plain words"},
  };
  for (const literal_case& c : cases) {
    std::u16string text(c.text);
    value v;
    value::parse_literal(v, c.text);
    EXPECT_EQ(v.type(), c.type) << std::string(text.begin(), text.end());
    // Units are compared only for the undefined, null and date rows; for the five types listed
    // here the units column is not checked.
    if (c.type != value::t_string && c.type != value::t_int && c.type != value::t_int64 && c.type != value::t_float && c.type != value::t_bool) {
      // A date is compared by the lowest bit of its units alone, so other bits may be set. A null
      // must match in full, because its units tell null, unset, initial and inherit apart.
      EXPECT_EQ(v.units() & (c.type == value::t_date ? 1u : ~0u), c.units) << std::string(text.begin(), text.end());
    }
    if (c.shown) {
      // The text printed back is the parsed number, not the source: "+0009223372036854775807"
      // loses its sign and zeros. Its 22 digits still fit in 64 bits, so counting digits alone
      // cannot choose the type.
      EXPECT_EQ(value::to_utf8(v), tool::string(c.shown)) << std::string(text.begin(), text.end());
    }
  }
  value px;
  value::parse_literal(px, u"10px");
  EXPECT_EQ(px.type(), value::t_length);
}

// Both arguments sit in the same item map and differ only in the kind of key: the symbol size is
// found by name, while the plain string text gives undefined.
TEST(ValueLiteral, NamedArgumentsOfAFunction) {
  tool::handle<tool::function_value> f(new tool::function_value());
  f->items.set(value::make_symbol(u"size"), value::make_int(3));
  f->items.set(value::make_string(u"text"), value::make_int(4));
  EXPECT_EQ(f->get_named_arg(u"size").get_int(), 3);
  EXPECT_TRUE(f->get_named_arg(u"text").is_undefined()) << "a string key is not a name";
}

}  // namespace
