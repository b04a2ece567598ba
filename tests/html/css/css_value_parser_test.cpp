/*
 * Checks how CSS value text becomes script values by rendering each parse result as a short string
 * and comparing it with an expected one. The fixture's list and single helpers build a scanner
 * over the text, run a parser entry point against the shared bag of constants and hand the result
 * to show_value, so a table row needs only the text and its picture. Constants have to be put into
 * the bag with define before text that names them is parsed. Debug output is collected in the
 * fixture during a test, so messages can be checked too.
 */
#include "html/css/css_value_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "html/css/css_scanner.h"
#include "html/css/length.h"
#include "html/css/style_bag.h"
#include "html/markup/name_registries.h"
#include "sheet_dump.h"
#include "tool/debug_output.h"
#include "tool/value/value_objects.h"

namespace {

using tool::value;

using css_test::text_of;

// A compact picture of a value: lengths as written, symbols bare, strings quoted, lists in
// brackets with their units.
std::string show_value(const value& v) {
  char buf[64];
  switch (v.type()) {
    case value::t_undefined: return "undefined";
    case value::t_null: return "null:" + text_of(v.to_string());
    case value::t_bool: return v.get_bool() ? "true" : "false";
    // Units are appended after a "u" only when they are non-zero, so 96dpi shows as 96u1 while a
    // plain 5 stays 5.
    case value::t_int: return v.units() ? std::to_string(v.get_int32()) + "u" + std::to_string(v.units()) : std::to_string(v.get_int32());
    case value::t_float: snprintf(buf, sizeof buf, "%gf", v.get_double()); return buf;
    case value::t_length: {
      html::length l;
      l.from_value(v, 0);
      return text_of(l.to_string());
    }
    case value::t_string:
      if (v.is_symbol()) return text_of(v.get_chars());
      return "'" + text_of(v.get_chars()) + "'" + (v.units() ? "u" + std::to_string(v.units()) : "");
    // The raw bits are printed as at least eight hex digits; red gives #000000ff, which puts the
    // red component in the lowest byte.
    case value::t_color: snprintf(buf, sizeof buf, "#%08llx", (unsigned long long)v.bits()); return buf;
    case value::t_duration: snprintf(buf, sizeof buf, "%gs", v.raw_double()); return buf;
    case value::t_angle: snprintf(buf, sizeof buf, "%.4frad", v.raw_double()); return buf;
    case value::t_functor: return "calc";
    case value::t_array: {
      std::string out = "[";
      // The opening bracket is already in the string, so a size above 1 means an item came before
      // and a space is due. The number after the closing bracket is the list's units, the only
      // trace of how its items were separated.
      for (const value& item : v.array_items()) out += (out.size() > 1 ? " " : "") + show_value(item);
      return out + "]" + std::to_string(v.units());
    }
    case value::t_function: {
      const tool::function_value* f = v.get_function();
      std::string out = text_of(f->name) + "(";
      bool first = true;
      for (const auto& item : f->items.items()) {
        out += first ? "" : ", ";
        first = false;
        // Positional arguments have an undefined key and show as the bare value; a named one shows
        // as "min: 10px".
        if (!item.key.is_undefined()) out += text_of(item.key.get_chars()) + ": ";
        out += show_value(item.val);
      }
      return out + ")";
    }
    default: return "?";
  }
}

std::string show_value(const html::value_list& list) {
  std::string out;
  for (const value& v : list) out += (out.empty() ? "" : " ") + show_value(v);
  return out;
}

struct ValueParser : ::testing::Test {
  void SetUp() override {
    html::init_name_registries(true);
    bag = new html::style_bag();
    // The callback captures nothing and reaches the fixture through the self pointer registered
    // with it. Each UTF-16 unit is narrowed to one char, which is enough for ASCII messages.
    tool::set_debug_output([](void* self, unsigned, unsigned, const char16_t* text, unsigned n) {
      static_cast<ValueParser*>(self)->messages += std::string(text, text + n);
    }, this);
  }
  // The registered pointer is this fixture, so the hook has to go before the fixture is destroyed;
  // otherwise the next message would be written into a dead object.
  void TearDown() override { tool::set_debug_output(nullptr, nullptr); }
  void define(const char* name, std::initializer_list<value> items) {
    // One item is stored bare; several are wrapped in an array with units 4, the same number the
    // single form shows for space-separated values.
    value v = items.size() == 1 ? *items.begin() : value::make_array_of(tool::slice<value>(items.begin(), items.size()), 4);
    bag->constants()(tool::ustring(tool::wchars(std::u16string(name, name + strlen(name)).c_str()))) =
        new html::style_bag::const_def(name, v, "A");
  }
  // The declaration form: the values, "!" when important, and where the scanner stopped.
  std::string list(const char16_t* text, int form = 0) {
    html::css_scanner s(tool::wchars(text), tool::string("v.css"), 1);
    html::value_list out;
    bool important = false;
    bool ok = html::css_parse_value_list(nullptr, tool::string("http://x/a/"), s, out, important, bag.ptr(), form);
    // Read after the parse, so it holds what the scanner had not consumed: "a; b" leaves "; b".
    std::string rest(s.rest().start, s.rest().length);
    if (!ok) return "fail" + std::string(rest.empty() ? "" : " at " + rest);
    return show_value(out) + (important ? " !" : "") + (rest.empty() ? "" : " | " + rest);
  }
  std::string single(const char16_t* text, bool attribute = false) {
    html::css_scanner s(tool::wchars(text), tool::string("v.css"), 1);
    value out;
    bool ok = attribute ? html::css_parse_attribute_value(tool::string(), s, out, bag.ptr())
                        : html::css_parse_single_value(nullptr, tool::string(), s, out, bag.ptr());
    return ok ? show_value(out) : "fail";
  }
  tool::handle<html::style_bag> bag;
  std::string messages;
};

TEST_F(ValueParser, DeclarationValues) {
  // Stored lengths count thousandths, so 1000 and 2000 come back as 1px and 2px in the @pair row.
  define("pair", {value::make_length_stored(1000, 7), value::make_length_stored(2000, 7)});
  define("one", {value::make_int(5)});
  // Some rows pin number reading: a leading zero means octal, so 010 is 8, and 08 is 0 because 8
  // is no octal digit. Values too large are clamped: 99999999999 becomes 2147483647, and 1e99999px
  // becomes 2147483.647px, the same limit in thousandths.
  struct row {
    const char16_t* text;
    const char* expected;
  } rows[] = {
      {u"1px solid red", "1px solid #000000ff"},
      {u"a, b c", "[a]0 [b c]1"},
      {u"a b", "a b"},
      {u"a", "a"},
      {u"12px/1.5 serif", "[12px 1.5f]3 serif"},
      {u"/ 2", " |  2"},
      {u"rgba(0,0,0,0.5)", "rgba(0, 0, 0, 0.5f)"},
      {u"fx(1, min: 10px)", "fx(1, min: 10px)"},
      {u"f(a b, c / d)", "f([a b]1, [c d]3)"},
      {u"45deg; x", "fail at  x"},
      {u"rotate(45deg)", "rotate(0.7854rad)"},
      {u"f(1turn)", "f(6.2832rad)"},
      {u"500ms 96dpi", "0.5s 96u1"},
      {u"@pair", "1px 2px"},
      {u"@one @nothing", "5"},
      {u"none inherit unset initial auto", "null:none null:inherit null:unset null:initial null:auto"},
      {u"Auto Red CurrentColor", "Auto #000000ff currentcolor()"},
      {u"-foo", "0px"},
      {u"thin x-large", "thin x-large"},
      {u"10px !important", "10px !"},
      {u"010 08 1e3 99999999999", "8 0 1000 2147483647"},
      {u"1.5 'q' url(b.png) url('c d.png')", "1.5f 'q' 'http://x/a/b.png'u3 'http://x/a/c d.png'u3"},
      {u"path(M 0 0) icon(x) selector(a b) library( lib )", "'M 0 0'u6 'x'u7 'a b' 'lib'u5"},
      {u"#abc #ab", "fail"},
      {u"a; b", "a | ; b"},
      {u"a } b", "a | } b"},
      {u"calc(1 + 2)", "calc"},
      {u"1e99999px 1e-99999px", "2147483.647px 0px"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(text_of(tool::wchars(r.text)));
    EXPECT_EQ(list(r.text), r.expected);
  }
  // The groups form wraps even a lone value in a list, where the default form used in the table
  // gives plain "a".
  EXPECT_EQ(list(u"a", html::list_form_groups), "[a]1");
}

TEST_F(ValueParser, CalcErrorsNameTheSource) {
  EXPECT_EQ(list(u"calc(1 + * 2)"), "fail");
  // Only the source name and line given to the scanner in list are looked for, so the rest of the
  // message may change freely.
  EXPECT_NE(messages.find("at (v.css(1)"), std::string::npos) << messages;
}

TEST_F(ValueParser, SingleAndAttributeForms) {
  define("c", {value::make_int(7)});
  // The attribute form needs its closing semicolon: "1 2" fails, while "1 2;" gives the two-item
  // array.
  struct row {
    const char16_t* text;
    bool attribute;
    const char* expected;
  } rows[] = {
      {u"10px", false, "10px"},
      {u"1px 2px", false, "[1px 2px]4"},
      {u"thin", false, "thin"},
      {u"none", false, "null:none"},
      {u"red", false, "#000000ff"},
      {u"1 @c 2", false, "[7 2]4"},
      {u"45deg", false, "0.7854rad"},
      {u"45deg;", true, "fail"},
      {u"1 @c 2;", true, "7"},
      {u"f(1) 2;", true, "f(1)"},
      {u"1 2", true, "fail"},
      {u"1 2;", true, "[1 2]4"},
      {u"a, b", false, "fail"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(text_of(tool::wchars(r.text)));
    EXPECT_EQ(single(r.text, r.attribute), r.expected);
  }
}

TEST_F(ValueParser, ConstantsThatDoubleAtEveryLevelAreBounded) {
  // Each constant is a call holding the previous one twice: shared, but standing for 2^n.
  value v = value::make_int(1);
  // After 40 rounds only 40 call objects exist, but walking them as a tree would visit 2^40
  // leaves. The parser has to refuse the constant without expanding it, or the test would not
  // finish in any useful time.
  for (int i = 0; i < 40; ++i) {
    auto* f = new tool::function_value();
    f->name = u"f";
    f->items.push_value(v);
    f->items.push_value(v);
    v = value::make_function(f);
  }
  define("big", {v});
  EXPECT_EQ(list(u"@big"), "fail");
  EXPECT_EQ(single(u"@big"), "fail");
  std::u16string deep;
  for (int i = 0; i < 100000; ++i) deep += u"f(";
  // With 100000 calls opened and none closed, the parser must stop at some depth instead of
  // recursing until the stack runs out. Only the first four characters are compared because list
  // may add the unread text after "fail".
  EXPECT_EQ(list(deep.c_str()).substr(0, 4), "fail");
}

}  // namespace
