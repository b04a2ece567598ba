/*
 * Pins down the exact text that xjson::emit produces in JSON mode and in script mode. Values are
 * built by hand or parsed from short literals, emitted, and compared character by character.
 * Further tests cover values that emit must refuse because they hold themselves or nest too
 * deeply, values that only look like such cases, and floats that have to survive a trip through
 * text. Refusal shows in two places, an empty result and the complete flag set to false. The tests
 * share no state, as each builds its own values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tool/time/date_time.h"
#include "tool/value/json.h"
#include "tool/value/value.h"
#include "value_test_helpers.h"
#include "tool/value/value_objects.h"

namespace {

using value_test::narrow;
using value_test::parse;
using value_test::string_value;

using tool::value;
using tool::wchars;
namespace xjson = tool::xjson;

// Map members each start a new line with CRLF and tabs, and a tab stands between key and colon,
// while arrays add no line breaks of their own.
TEST(JsonWriter, the_documented_layout) {
  value v = parse(u"{\"a\": [1, 2.5, \"x\", true, null]}");
  EXPECT_EQ(xjson::emit(v), wchars(u"{\r\n\t\"a\"\t:[1,2.5,\"x\",true,null]}"));
  value nested = parse(u"{a: {b: [{c: 1}]}, d: 2}");
  // An array still counts as a level of indentation: c gets four tabs, one each for the outer map,
  // the map under a, the array, and the map inside it. Script mode also leaves the quotes off
  // these keys.
  EXPECT_EQ(xjson::emit(nested, xjson::script_mode),
            wchars(u"{\r\n\ta\t:{\r\n\t\tb\t:[{\r\n\t\t\t\tc\t:1}]},\r\n\td\t:2}"));
  // With the third argument true the outer brace is left out, so the text begins at the line
  // break. Only the first nine characters are compared.
  tool::ustring body = xjson::emit(nested, xjson::json_mode, true);
  EXPECT_EQ(body.to_slice().sub(0, 9), wchars(u"\r\n\t\"a\"\t:{"));
}

TEST(JsonWriter, values_by_mode) {
  // An undefined member is dropped in JSON mode but written in script mode, where undefined has a
  // spelling.
  value undefined_member;
  undefined_member.set_map_item(string_value(u"u"), value());
  undefined_member.set_map_item(string_value(u"k"), value::make_int(1));
  value number_key, positional;
  number_key.set_map_item(value::make_int(1), value::make_int(1));
  // An undefined key makes the item positional. JSON needs some key, so there it is written as "".
  positional.set_map_item(value(), value::make_int(1));
  tool::date_time d = tool::date_time::from_fields(2020, 5, 17, 0, 0, 0);
  value call = value::make_function(new tool::function_value());
  call.get_function()->name = u"f";
  struct row {
    const char* name;
    value v;
    const char16_t* json;
    const char16_t* script;
  };
  // Script mode writes a symbol bare unless it is empty or starts with a digit or '-', when it is
  // quoted. Whole floats keep ".0" to stay apart from integers, and an int64 gets the suffix n in
  // script mode. Non-finite floats become null in JSON, yet as keys they turn into the strings
  // "Infinity" and "-Infinity". Colours hold red in the lowest byte, so 0x000000FF is
  // rgb(255,0,0).
  const row rows[] = {
      {"undefined", value(), u"null", u"undefined"},
      {"undefined member", undefined_member, u"{\r\n\t\"k\"\t:1}", u"{\r\n\t\"u\"\t:undefined,\r\n\t\"k\"\t:1}"},
      {"symbol", string_value(u"abc-def", value::string_symbol), u"\"abc-def\"", u"abc-def"},
      {"symbol starting with a digit", string_value(u"1abc", value::string_symbol), u"\"1abc\"", u"\"1abc\""},
      {"symbol starting with -", string_value(u"-x", value::string_symbol), u"\"-x\"", u"\"-x\""},
      {"unicode symbol", string_value(u"naïve", value::string_symbol), u"\"naïve\"", u"naïve"},
      {"empty symbol", string_value(u"", value::string_symbol), u"\"\"", u"\"\""},
      {"plain string", string_value(u"abc"), u"\"abc\"", u"\"abc\""},
      {"escapes", value::make_string(wchars(u"q\" b\\ \b\t\n\f\r \x01\x1f\xD800", 15)),
       u"\"q\\\" b\\\\ \\b\\t\\n\\f\\r \\u0001\\u001f\xD800\"", u"\"q\\\" b\\\\ \\b\\t\\n\\f\\r \\u0001\\u001f\xD800\""},
      {"date", value::make_date(d.ticks, 1), u"\"2020-05-17\"", u"0d2020-05-17"},
      {"int64", value::make_int64(-3000000000), u"-3000000000", u"-3000000000n"},
      {"int", value::make_int(-42), u"-42", u"-42"},
      {"float 1e-7", value::make_float(1e-7), u"1e-07", u"1e-07"},
      {"float 3", value::make_float(3), u"3.0", u"3.0"},
      {"float 2^64", value::make_float(18446744073709551616.0), u"18446744073709551616.0", u"18446744073709551616.0"},
      {"float 0.1", value::make_float(0.1), u"0.1", u"0.1"},
      {"infinity", value::make_float(INFINITY), u"null", u"#INF"},
      {"NaN", value::make_float(NAN), u"null", u"#NAN"},
      {"number key", number_key, u"{\r\n\t\"1\"\t:1}", u"{\r\n\t1\t:1}"},
      {"positional item", positional, u"{\r\n\t\"\"\t:1}", u"{\r\n\tundefined\t:1}"},
      // JSON has no form for these: JSON mode writes their text as a string.
      {"length", value::make_length(12, value::unit_px), u"\"12px\"", u"12px"},
      {"colour", value::make_color(0x000000FF), u"\"rgb(255,0,0)\"", u"rgb(255,0,0)"},
      {"colour in an array", parse(u"[#fff]"), u"[\"rgb(255,255,255)\"]", u"[rgb(255,255,255)]"},
      {"null keyword", value::make_null(value::null_inherit), u"\"inherit\"", u"inherit"},
      {"null", value::make_null(), u"null", u"null"},
      {"function", call, u"\"f()\"", u"f()"},
      {"infinite key", parse(u"{9999E9999: 1, -9999E9999: 2}"), u"{\r\n\t\"Infinity\"\t:1,\r\n\t\"-Infinity\"\t:2}",
       u"{\r\n\t#INF\t:1,\r\n\t-#INF\t:2}"},
      {"duration: nothing in script mode", value::make_duration(2), u"\"2s\"", u""},
      {"bytes: nothing in script mode", value::make_bytes(tool::bytes()), u"\"\"", u""},
  };
  for (const row& r : rows) {
    EXPECT_EQ(xjson::emit(r.v, xjson::json_mode), wchars(r.json)) << r.name << ": " << narrow(xjson::emit(r.v));
    EXPECT_EQ(xjson::emit(r.v, xjson::script_mode), wchars(r.script))
        << r.name << ": " << narrow(xjson::emit(r.v, xjson::script_mode));
  }
}

// Copies share containers, so a value may hold itself, and code may nest values deeper than
// the reader allows: value text is then refused, while display text shows "..." where it stops.
TEST(JsonWriter, nesting_is_bounded_and_cycles_stop) {
  value list;
  // The first push turns the undefined value into an array; only then is there a container for the
  // next push to share, which closes the cycle. The map below is built in the same order for the
  // same reason.
  list.push(value::make_int(1));
  list.push(list);
  value map;
  map.set_map_item(string_value(u"n"), value::make_int(2));
  map.set_map_item(string_value(u"self"), map);
  value call = value::make_function(new tool::function_value());
  call.get_function()->name = u"f";
  call.set_map_item(value(), call);
  value spaced = value::make_array(0, value::list_space);
  spaced.push(value::make_length(1, value::unit_px));
  spaced.push(spaced);
  value deep = value::make_array(0);
  // Each round wraps the previous array in a new one, giving 2001 levels with the empty array at
  // the core. There is no cycle here, only depth, and the row needs max_depth to stay below that
  // number.
  for (int i = 0; i < 2000; ++i) {
    value outer;
    outer.push(deep);
    deep = std::move(outer);
  }
  // Display text opens max_depth brackets, puts "..." in place of the next level, and closes them
  // all again.
  const std::u16string cut_deep = std::u16string(xjson::max_depth, u'[') + u"..." + std::u16string(xjson::max_depth, u']');
  struct row {
    const char* name;
    const value& v;
    std::u16string display;
  } rows[] = {
      {"array", list, u"[1,...]"},
      {"map", map, u"{\r\n\t\"n\"\t:2,\r\n\t\"self\"\t:...}"},
      {"function", call, u"f(...)"},
      {"deep", deep, cut_deep},
  };
  for (const row& r : rows) {
    for (int mode : {xjson::json_mode, xjson::script_mode}) {
      // Starts as true so that the check below passes only if emit itself sets it to false.
      bool complete = true;
      EXPECT_TRUE(xjson::emit(r.v, mode, false, &complete).is_empty()) << r.name;
      EXPECT_FALSE(complete) << r.name;
    }
    // The same value that emit refused still has display text. The failure message is cut to 80
    // characters because the deep row would fill the log.
    EXPECT_EQ(r.v.to_string().to_slice(), wchars(r.display.data(), r.display.size()))
        << r.name << ": " << narrow(r.v.to_string()).substr(0, 80);
  }
  EXPECT_EQ(spaced.to_list_text(), wchars(u"1px ..."));
  bool complete = true;
  EXPECT_TRUE(xjson::emit(map, xjson::json_mode, true, &complete).is_empty());
  EXPECT_FALSE(complete);
  // Each of these containers holds itself and would never be released, so its items are cleared to
  // break the cycle. Maps and functions keep them in get_function(), arrays in get_array(). The
  // deep value has no cycle and needs none of this.
  for (const value* v : {&list, &map, &call, &spaced}) v->get_function() ? v->get_function()->items.clear() : v->get_array()->items.clear();
}

// Meeting a container twice side by side is not a cycle, so inner is written out both times.
// Nesting of exactly max_depth is still accepted by reader and writer alike, which fixes the limit
// as inclusive.
TEST(JsonWriter, shared_containers_and_the_deepest_nesting_are_written_whole) {
  value inner;
  inner.push(value::make_int(1));
  value twice;
  twice.push(inner);
  twice.push(inner);
  EXPECT_EQ(xjson::emit(twice), wchars(u"[[1],[1]]"));
  std::u16string deepest = std::u16string(xjson::max_depth, u'[') + std::u16string(xjson::max_depth, u']');
  wchars text(deepest.data(), deepest.size());
  // Starts as false here, so emit has to report success explicitly.
  bool complete = false;
  EXPECT_EQ(xjson::emit(xjson::parse(text), xjson::json_mode, false, &complete), wchars(deepest.data(), deepest.size()));
  EXPECT_TRUE(complete);
}

// Every finite double comes back unchanged through text.
TEST(JsonWriter, floats_read_back_to_the_same_double) {
  // Includes the smallest subnormal 5e-324, the largest finite double, the smallest normal one and
  // negative zero. 9007199254740993 is 2^53 + 1, which no double can hold, so the literal itself
  // is already rounded to 9007199254740992.
  const double samples[] = {1e-7,  0.1,     1.0 / 3, -2.5e-308, 5e-324, 1.7976931348623157e308, 123456789012.0,
                            -0.0,  9007199254740993.0,  2.2250738585072014e-308, 4.35, 1e22, 1e23};
  for (double d : samples) {
    tool::ustring text = xjson::emit(value::make_float(d));
    wchars s = text.to_slice();
    value back = xjson::parse(s);
    // A whole number such as 123456789012.0 must not come back as an integer.
    EXPECT_EQ(back.type(), value::t_float) << narrow(text);
    // Compares bits because == treats -0.0 and 0.0 as equal and would miss a lost sign.
    EXPECT_EQ(std::bit_cast<uint64_t>(back.raw_double()), std::bit_cast<uint64_t>(d)) << narrow(text);
  }
}

}  // namespace
