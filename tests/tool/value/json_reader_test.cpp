/*
 * Feeds text to xjson::parse and compares the value that comes back, from single scalars through
 * maps and arrays to broken, malformed and very deep input. Some tests use the parse helper, which
 * hides the slice; others pass a slice of their own, because the reader moves its start past what
 * it consumed. A failure comes back as an error string with line and position, or as undefined
 * when a callback takes the message. The slices borrow their characters, so the string behind one
 * has to outlive the read.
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

TEST(JsonReader, scalars) {
  struct row {
    const char16_t* text;
    value expected;
  };
  const row rows[] = {
      {u"0x1F", value::make_int(31)},
      {u"2147483647", value::make_int(INT32_MAX)},
      {u"2147483648", value::make_int64(2147483648)},
      {u"4294967295", value::make_int64(4294967295)},
      {u"0xFFFFFFFF", value::make_int(-1)},
      {u"0x80000000", value::make_int(INT32_MIN)},
      {u"-2147483648", value::make_int(INT32_MIN)},
      {u"-2147483649", value::make_float(-2147483649.0)},
      {u"4294967296", value::make_float(4294967296.0)},
      {u"18446744073709551616", value::make_float(18446744073709551616.0)},
      {u"-18446744073709551617", value::make_float(-18446744073709551616.0)},
      {u"123456789012345678901234567890", value::make_float(1.2345678901234568e29)},
      {u"0x10000000000000000", value::make_float(18446744073709551616.0)},
      {u"2.5", value::make_float(2.5)},
      {u"1e-7", value::make_float(1e-7)},
      {u"0.1", value::make_float(0.1)},
      {u"-0.0", value::make_float(-0.0)},
      {u"1e400", value::make_float(INFINITY)},
      {u"-1e400", value::make_float(-INFINITY)},
      {u"1e-400", value::make_float(0.0)},
      {u"1..2", value::make_float(1.0)},
      {u"+7", value::make_int(7)},
      {u"true", value::make_bool(true)},
      {u"null", value::make_null()},
      {u"undefined", value()},
      {u"abc-def_1", string_value(u"abc-def_1", value::string_symbol)},
      {u"'single \\'q\\''", string_value(u"single 'q'")},
      {u"\"esc \\\\ \\/ \\b\\f\\n\\r\\t \\u0041\\u00e9\"", string_value(u"esc \\ / \b\f\n\r\t Aé")},
      {u"\"\\ud800 lone\"", value::make_string(wchars(u"\xD800 lone"))},
      {u"\"\\u12\"", string_value(u"u12")},
      {u"\"\\u0041\"", string_value(u"A")},
      {u"( a (b) \\) c )", string_value(u"a (b) ) c")},
      {u"#f00", value::make_color(0x000000FF)},
      {u"#ff000080", value::make_color(0x800000FF)},
      {u"#ff0000ff", value::make_color(0xFF0000FF)},
      {u"#12345", value()},
      {u"#", value()},
      {u"1.5px", value::make_length(1.5, value::unit_px)},
      {u"5n", value::make_int64(5)},
      {u"// comment\n /* block */ 7", value::make_int(7)},
  };
  for (const row& r : rows) {
    // The helper drops the unread rest, so a row checks the first value alone: 1..2 passes as 1.0
    // whatever follows it.
    value v = parse(r.text);
    EXPECT_TRUE(v.equals(r.expected)) << narrow(r.text) << " gave " << narrow(v.to_string(u"undefined"))
                                      << " type " << v.type();
    // Units need their own check because equals ignores them on strings: a plain string abc-def_1
    // would otherwise pass for the expected symbol.
    EXPECT_EQ(v.units(), r.expected.units()) << narrow(r.text);
  }
}

TEST(JsonReader, dates_with_and_without_prefix) {
  value a = parse(u"2020-05-17"), b = parse(u"0d2020-05-17");
  ASSERT_EQ(a.type(), value::t_date);
  EXPECT_TRUE(a.equals(b));
  // Units record which parts were written: 1 for a date alone, 2 for a time alone.
  EXPECT_EQ(a.units(), 1u);
  // A date without a time means midnight, and the raw integer is its tick count.
  EXPECT_EQ(a.raw_int(), tool::date_time::from_fields(2020, 5, 17, 0, 0, 0).ticks);
  EXPECT_EQ(parse(u"0d10:20").units(), 2u);
}

TEST(JsonReader, the_documented_structures) {
  value v = parse(u"{\"a\": [1, 2.5, \"x\", true, null]}");
  value a = v.get_item(string_value(u"a"));
  // Stops the test here on a wrong length, since the loop below indexes five items.
  ASSERT_EQ(a.array_items().length, 5u);
  const uint32_t types[] = {value::t_int, value::t_float, value::t_string, value::t_bool, value::t_null};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(a.array_items()[i].type(), types[i]) << i;

  // Entries need no comma between them; the space after 1 ends the first one because b is followed
  // by a colon.
  value names = parse(u"{a: 1 b: 2}");
  EXPECT_EQ(names.get_item_by_name("a").get_int32(), 1);
  EXPECT_EQ(names.get_item_by_name("b").get_int32(), 2);

  // A trailing comma adds no item, but a leading one stands for an item before it, so [,1] has
  // two.
  EXPECT_EQ(parse(u"[1, 2,]").array_items().length, 2u);
  EXPECT_EQ(parse(u"[,1]").array_items().length, 2u);
  EXPECT_EQ(parse(u"[1;2 3 [4]]").array_items().length, 2u);  // the second item is [2,3,[4]]

  // Words separated by spaces inside a map entry gather into one array, here a length and two
  // symbols. At the top level the same text yields its first word only.
  value b = parse(u"{b: 1px solid red}").get_item_by_name("b");
  ASSERT_EQ(b.array_items().length, 3u);
  EXPECT_EQ(b.array_items()[0].type(), value::t_length);
  EXPECT_TRUE(b.array_items()[2].equals(string_value(u"red", value::string_symbol)));
  EXPECT_EQ(parse(u"1px solid red").type(), value::t_length);

  value m = parse(u"a: 1, b: 2", true);
  EXPECT_EQ(m.get_function()->items.size(), 2u);
  // Empty text is a valid empty map in map mode; without map mode it is a syntax error, as a row
  // of the next test shows.
  EXPECT_EQ(parse(u"", true).get_function()->items.size(), 0u);

  // Undefined keys mark positional entries, which do not replace one another as equal named keys
  // would.
  value positional = parse(u"{undefined: 1, undefined: 2}");
  EXPECT_EQ(positional.get_function()->items.size(), 2u);
}

// Lines count from 0, and the position is the number of characters consumed on that line, the
// offending one included. In the first row the 1 is the sixth character, so the message says 6 and
// only the closing brace is left. A line feed starts the position again at 0.
TEST(JsonReader, syntax_errors_give_the_position_and_leave_the_rest) {
  struct row {
    const char16_t* text;
    bool map_mode;
    const char16_t* message;
    const char16_t* rest;
  };
  const row rows[] = {
      {u"{\"a\" 1}", false, u"JSON parsing error in line 0 at 6 position", u"}"},
      {u"[1, 2", false, u"JSON parsing error in line 0 at 5 position", u""},
      {u"{", true, u"JSON parsing error in line 0 at 1 position", u""},
      {u"{a:1,\n  b:1 :}", false, u"JSON parsing error in line 1 at 7 position", u"}"},
      {u"[1 : 2]", false, u"JSON parsing error in line 0 at 4 position", u" 2]"},
      {u"", false, u"JSON parsing error in line 0 at 0 position", u""},
      {u"{a:1", false, u"JSON parsing error in line 0 at 4 position", u""},
      // The end of the text inside an array, a map or a string.
      {u"[", false, u"JSON parsing error in line 0 at 1 position", u""},
      {u"[1,", false, u"JSON parsing error in line 0 at 3 position", u""},
      {u"[,", false, u"JSON parsing error in line 0 at 2 position", u""},
      {u"[1, 2,\n", false, u"JSON parsing error in line 1 at 0 position", u""},
      {u"{\"a\":1,", false, u"JSON parsing error in line 0 at 7 position", u""},
      {u"{\"a\":", false, u"JSON parsing error in line 0 at 5 position", u""},
      {u"\"", false, u"JSON parsing error in line 0 at 1 position", u""},
      {u"[\"a", false, u"JSON parsing error in line 0 at 3 position", u""},
      {u"'a\\", false, u"JSON parsing error in line 0 at 3 position", u""},
      {u"(a (b)", false, u"JSON parsing error in line 0 at 6 position", u""},
      {u"a: \"x", true, u"JSON parsing error in line 0 at 5 position", u""},
  };
  for (const row& r : rows) {
    wchars text(r.text);
    value v = xjson::parse(text, r.map_mode);
    EXPECT_TRUE(v.is_error_string()) << narrow(r.text);
    EXPECT_EQ(v.get_chars(), wchars(r.message)) << narrow(r.text) << ": " << narrow(v.get_chars());
    // The reader has moved the start of this slice, so it now holds just what follows the error.
    EXPECT_EQ(text, wchars(r.rest)) << narrow(r.text);

    // A fresh slice is needed because the first read used up the other one.
    wchars again(r.text);
    std::u16string seen;
    // With a callback the same message goes there and the result is undefined instead of an error
    // string. The message is copied, so the check below does not depend on how long its slice
    // lives.
    value u = xjson::parse(again, r.map_mode, [&](wchars m) { seen.assign(m.start, m.length); });
    EXPECT_TRUE(u.is_undefined()) << narrow(r.text);
    EXPECT_EQ(wchars(seen.c_str()), wchars(r.message)) << narrow(r.text);
  }
}

// A NUL character is not the end of the text: outside a string it is an error, inside one it
// is kept.
TEST(JsonReader, a_nul_character_is_not_the_end) {
  // The lengths are spelled out because a constructor taking only a pointer would end the string
  // at the NUL.
  const std::u16string in_array(u"[1,\0 2]", 7), in_string(u"[\"a\0b\"]", 7), alone(u"\0", 1);
  wchars a(in_array.data(), in_array.size());
  value v = xjson::parse(a);
  EXPECT_TRUE(v.is_error_string());
  // The NUL counts as the fourth consumed character, and reading stops right after it.
  EXPECT_EQ(v.get_chars(), wchars(u"JSON parsing error in line 0 at 4 position"));
  EXPECT_EQ(a, wchars(u" 2]"));
  wchars s(in_string.data(), in_string.size());
  EXPECT_EQ(xjson::parse(s).array_items()[0].get_chars(), wchars(u"a\0b", 3));
  wchars n(alone.data(), alone.size());
  EXPECT_TRUE(xjson::parse(n).is_error_string());
}

// Documents that arrive as UTF-8: a malformed sequence becomes U+FFFD without taking the
// characters after it.
TEST(JsonReader, malformed_utf8_loses_no_character) {
  struct row {
    const char* utf8;
    value expected;  // undefined: a syntax error
  };
  // The byte E9 announces a three-byte sequence, but what follows is no continuation byte. A
  // decoder that skipped two bytes anyway would swallow the closing quote and the comma of the
  // second row and lose the number 1. Outside a string, the replacement character for FF is a
  // syntax error.
  value one_string = value::make_array(0), string_and_number = value::make_array(0);
  one_string.push(string_value(u"\uFFFD" u"abc"));
  string_and_number.push(string_value(u"\uFFFD"));
  string_and_number.push(value::make_int(1));
  const row rows[] = {
      {"[\"\xE9" "abc\"]", one_string},
      {"[\"\xE9\", 1]", string_and_number},
      {"[\xFF]", value()},
  };
  for (const row& r : rows) {
    tool::ustring text = tool::ustring::construct_utf8(
        tool::bytes(reinterpret_cast<const uint8_t*>(r.utf8), std::char_traits<char>::length(r.utf8)));
    // The slice points into text, which therefore has to live until the read is done.
    wchars in = text.to_slice();
    value v = xjson::parse(in);
    if (r.expected.is_undefined())
      EXPECT_TRUE(v.is_error_string()) << r.utf8;
    else
      EXPECT_TRUE(v.equals(r.expected)) << r.utf8 << " gave " << narrow(v.to_string());
  }
}

// Pins the limit from both sides: max_depth nested arrays are read, one more gives an error
// string.
TEST(JsonReader, nesting_is_bounded) {
  std::u16string deep = std::u16string(xjson::max_depth, u'[') + std::u16string(xjson::max_depth, u']');
  wchars ok(deep.c_str());
  EXPECT_TRUE(xjson::parse(ok).is_array());
  deep = u"[" + deep + u"]";
  // Built only after deep has its new contents, since rebuilding the string may move the
  // characters an earlier slice points to.
  wchars too_deep(deep.c_str());
  EXPECT_TRUE(xjson::parse(too_deep).is_error_string());
  // A list of items is an array in turn: inside the deepest array it is one level too many.
  std::u16string listed = std::u16string(xjson::max_depth, u'[') + u"1 2" + std::u16string(xjson::max_depth, u']');
  wchars too_high(listed.c_str());
  EXPECT_TRUE(xjson::parse(too_high).is_error_string());
  // Far beyond the limit and never closed, this run of braces still has to come back as an error
  // value.
  std::u16string maps(100000, u'{');
  wchars m(maps.c_str());
  EXPECT_TRUE(xjson::parse(m).is_error_string());
}

TEST(JsonReader, repeated_keys_and_texts_in_nested_structures) {
  std::u16string long_key(40, u'k');
  // Six entries are written but four remain: a and the 40-character key both occur twice. The text
  // x and the key a also recur at inner levels, where they must stay separate from the outer
  // entries.
  std::u16string text = u"{\"a\": \"x\", \"b\": [\"x\", {\"a\": [1, \"x\"]}, 2], \"a\": \"y\", \"" + long_key +
                        u"\": 1, \"" + long_key + u"\": 2, \"c\": {}}";
  value v = parse(text.c_str());
  // A reference into the map held by v, so v must stay alive and unchanged while it is used.
  const auto& items = v.get_function()->items;
  ASSERT_EQ(items.size(), 4u);
  EXPECT_TRUE(items.key_at(0).equals(string_value(u"a")));
  EXPECT_TRUE(items.value_at(0).equals(string_value(u"y"))) << "a repeated key keeps its place and takes the last value";
  EXPECT_TRUE(items.value_at(2).equals(value::make_int(2)));
  EXPECT_TRUE(items.key_at(3).equals(string_value(u"c")));
  value b = v.get_item(string_value(u"b"));
  ASSERT_EQ(b.array_items().length, 3u);
  EXPECT_TRUE(b.array_items()[0].equals(string_value(u"x")));
  value inner = b.array_items()[1].get_item(string_value(u"a"));
  ASSERT_EQ(inner.array_items().length, 2u);
  EXPECT_TRUE(inner.array_items()[1].equals(string_value(u"x")));
  EXPECT_TRUE(b.array_items()[2].equals(value::make_int(2)));
  EXPECT_TRUE(v.get_item(string_value(u"c")).is_map());
}

// No time is measured; the size does the work. Searching all earlier keys for each new one would
// take about five billion comparisons for 100000 keys, which would show as a very slow test.
TEST(JsonReader, a_map_of_many_keys_builds_in_linear_time) {
  std::u16string text = u"{";
  for (int i = 0; i < 100000; ++i) {
    std::string k = "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // The text is plain ASCII, so widening it one char at a time is correct. The comma left after
    // the last entry is accepted.
    text.append(k.begin(), k.end());
  }
  text += u"}";
  wchars s(text.c_str());
  value v = xjson::parse(s);
  ASSERT_TRUE(v.is_map());
  EXPECT_EQ(v.get_function()->items.size(), 100000u);
  EXPECT_EQ(v.get_item(string_value(u"k99999")).get_int32(), 99999);
}

}  // namespace
