/*
 * Checks the human-readable text of values, as given by to_string and to_list_text, without
 * reading any of it back. Small builders make the lists and function values that several rows
 * need, and the tests then walk tables that pair a value with its expected text. Display text is
 * looser than emitted text: it may round numbers, and it falls back to a caller's default or a
 * fixed phrase where a value has no text.
 */
#include <gtest/gtest.h>

#include <string>

#include "tool/time/date_time.h"
#include "tool/value/value.h"
#include "value_test_helpers.h"
#include "tool/value/value_objects.h"

namespace {

using value_test::narrow;
using value_test::string_value;

using tool::value;
using tool::wchars;

// The items are the same for every kind, so any difference in the text comes from the kind alone.
value length_list(uint32_t kind) {
  value items[] = {value::make_length(1, value::unit_px), value::make_length(2, value::unit_px)};
  return value::make_array_of(tool::slice<value>(items, 2), kind);
}

// Makes a function value without arguments; callers add them through set_map_item, where an
// undefined key means a positional one.
value call(const char16_t* name) {
  auto* f = new tool::function_value();
  f->name = name;
  return value::make_function(f);
}

// The enum value stores only a number, and its text is looked up here: 2 gives "end", while 3 has
// no entry and gives empty text. The count in align must match this array. Values are given the
// address of align, so it has static lifetime.
const tool::enum_item align_items[] = {{1, u"start"}, {2, u"end"}};
const tool::enum_def align = {align_items, 2};

TEST(ValueDisplay, to_string_of_each_type) {
  value rgb = call(u"rgb");
  // One argument of each sort: positional, a named symbol and a named string. Only the plain
  // string is quoted in the result, giving rgb(1,a:x,b:"two words").
  rgb.set_map_item(value(), value::make_int(1));
  rgb.set_map_item(string_value(u"a"), string_value(u"x", value::string_symbol));
  rgb.set_map_item(string_value(u"b"), string_value(u"two words"));
  value map;
  map.set_map_item(string_value(u"a"), value::make_int(1));
  tool::date_time d = tool::date_time::from_fields(2024, 3, 5, 10, 20, 30);

  struct row {
    const char* name;
    value v;
    const char16_t* text;
  };
  // Undefined and bytes return the caller's default text, while null and even the unknown keyword
  // 77 print "null". Floats are rounded for display, so 1e-7 shows as 0.0 and 1.5708 radians as
  // 1.57rad. Durations are passed in seconds whatever their display unit, so 0.25 with duration_ms
  // prints 250ms. The two colours differ only in the top byte, and 0xFF there prints
  // "transparent".
  const row rows[] = {
      {"undefined", value(), u"(default)"},
      {"null", value::make_null(), u"null"},
      {"inherit", value::make_null(value::null_inherit), u"inherit"},
      {"unknown keyword", value::make_null(77), u"null"},
      {"bool", value::make_bool(false), u"false"},
      {"int", value::make_int(-12), u"-12"},
      {"float 3.25", value::make_float(3.25), u"3.25"},
      {"float 3", value::make_float(3), u"3.0"},
      {"float 1e-7 display", value::make_float(1e-7), u"0.0"},
      {"int64", value::make_int64(3000000000), u"3000000000"},
      {"int64 min", value::make_int64(INT64_MIN), u"-9223372036854775808"},
      {"url", string_value(u"a.png", value::string_url), u"url(a.png)"},
      {"selector", string_value(u"p", value::string_selector), u"selector(p)"},
      {"path", string_value(u"M0 0", value::string_path), u"path(M0 0)"},
      {"icon", string_value(u"i", value::string_icon), u"icon(i)"},
      {"symbol", string_value(u"bare", value::string_symbol), u"bare"},
      {"date", value::make_date(d.ticks, 7), u"2024-03-05T10:20:30"},
      {"array", length_list(value::list_plain), u"[1px,2px]"},
      {"map", map, u"{\r\n\t\"a\"\t:1}"},
      {"function", rgb, u"rgb(1,a:x,b:\"two words\")"},
      {"empty function", call(u"f"), u"f()"},
      {"duration s", value::make_duration(0.5), u"0.5s"},
      {"duration ms", value::make_duration(0.25, value::duration_ms), u"250ms"},
      {"angle deg", value::from_number_unit(90, u"deg"), u"90deg"},
      {"angle rad", value::make_angle(1.5708), u"1.57rad"},
      {"angle grad", value::from_number_unit(100, u"grad"), u"100grad"},
      {"angle turn", value::from_number_unit(0.5, u"turn"), u"0.5turn"},
      {"colour", value::make_color(0x000000FF), u"rgb(255,0,0)"},
      {"transparent", value::make_color(0xFF0000FF), u"transparent"},
      {"enum", value::make_enum(&align, 2), u"end"},
      {"enum without item", value::make_enum(&align, 3), u""},
      {"bytes", value::make_bytes(tool::bytes()), u"(default)"},
  };
  for (const row& r : rows)
    EXPECT_EQ(r.v.to_string(u"(default)"), wchars(r.text)) << r.name << ": " << narrow(r.v.to_string(u"(default)"));
}

TEST(ValueDisplay, lengths) {
  struct row {
    uint32_t unit;
    int32_t payload;
    const char16_t* text;
  };
  // Payloads are thousandths of the unit: 12000 in unit 7 is 12px and 1 in unit 8 is 0.001in.
  // Units are plain numbers so that the table can also include ones without a name, such as 0, 5,
  // 15 and 99, which print the fallback phrase. The INT32_MIN row covers the lowest payload that
  // fits.
  const row rows[] = {
      {7, 12000, u"12px"},         {1, 1500, u"1.5em"},           {2, 1050, u"1.05ex"},
      {3, -500, u"-0.5%"},         {4, 2000, u"2*"},              {8, 1, u"0.001in"},
      {9, 0, u"0cm"},              {10, 10, u"0.01mm"},           {11, 11000, u"11pt"},
      {12, 1, u"0.001pc"},         {13, 3000, u"3dip"},           {14, 0, u"0"},
      {16, 50000, u"width(50%)"}, {17, 2500, u"height(2.5%)"},
      {18, 1000, u"1vw"},          {19, 1000, u"1vh"},            {22, 2500, u"2.5rem"},
      {23, 1000, u"1ppx"},         {24, 1000, u"1ch"},            {0, 1000, u"{not a length unit}"},
      {5, 1000, u"{not a length unit}"}, {15, 0, u"{not a length unit}"}, {99, 0, u"{not a length unit}"},
      {7, INT32_MIN, u"-2147483.648px"},
  };
  for (const row& r : rows) {
    // Dividing by 1000.0 gives the number a caller would pass, so -500 becomes -0.5, and
    // make_length has to turn it back into the same payload.
    value v = value::make_length(r.payload / 1000.0, r.unit);
    // Only fixed-point units promise to store thousandths in raw_int, so the payload is checked
    // for them alone; the text is checked for every row.
    if (value::is_fixed_point_unit(r.unit)) {
      EXPECT_EQ(v.raw_int(), r.payload) << narrow(r.text);
    }
    EXPECT_EQ(v.to_string(), wchars(r.text)) << narrow(r.text) << " gave " << narrow(v.to_string());
  }
  EXPECT_EQ(value::make_length(2.5, value::unit_vmin).to_string(), wchars(u"0vmin"));
  EXPECT_EQ(value::make_length(2.5, value::unit_vmax).raw_int(), 0);
  // Keyword codes run from -1 to 24 with a gap at 12. The codes just outside, -2 and 25, print the
  // fallback phrase like unknown units do.
  const std::pair<int32_t, const char16_t*> keywords[] = {
      {-1, u"smaller"}, {0, u"none"}, {5, u"medium"}, {11, u"auto"}, {12, u"{not a length unit}"},
      {13, u"inherit"}, {15, u"max-content"}, {19, u"system-scrollbar-height"}, {24, u"system-border-3d-width"},
      {25, u"{not a length unit}"}, {-2, u"{not a length unit}"}};
  for (auto [code, text] : keywords)
    EXPECT_EQ(value::make_length_keyword(code).to_string(), wchars(text)) << code;
}

// The kind of a list selects its separator: list_space and list_space_4 look alike in text, and
// list_plain keeps its brackets.
TEST(ValueDisplay, list_text) {
  EXPECT_EQ(length_list(value::list_space).to_list_text(), wchars(u"1px 2px"));
  EXPECT_EQ(length_list(value::list_space_4).to_list_text(), wchars(u"1px 2px"));
  EXPECT_EQ(length_list(value::list_comma).to_list_text(), wchars(u"1px,2px"));
  EXPECT_EQ(length_list(value::list_slash).to_list_text(), wchars(u"1px/2px"));
  EXPECT_EQ(length_list(value::list_plain).to_list_text(), wchars(u"[1px,2px]"));
  // Inner lists use their own separator inside the outer one. The empty string adds no characters
  // but keeps its place, which leaves two commas in a row.
  value nested = value::make_array(0, value::list_comma);
  nested.push(length_list(value::list_space));
  nested.push(string_value(u""));
  nested.push(length_list(value::list_space));
  EXPECT_EQ(nested.to_list_text(), wchars(u"1px 2px,,1px 2px"));
  // A value that is not a list gives its ordinary text, and undefined gives none.
  EXPECT_EQ(value::make_int(4).to_list_text(), wchars(u"4"));
  EXPECT_EQ(value().to_list_text(), wchars(u""));
}

}  // namespace
