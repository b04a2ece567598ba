// Keyword readers: repeat modes with their flags, flow keywords and templates, integer readers,
// and the font shorthand with family names and system fonts.
#include "html/css/keyword_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gool/test_application.h"
#include "html/css/call_value.h"
#include "html/css/font_shorthand.h"
#include "html/style/keyword_table.h"
#include "html/style/style.h"
#include "tool/value/value_objects.h"

namespace {

using tool::value;

// These helpers build the values a CSS parser would hand to the readers and turn results into
// plain strings, so a failed comparison prints readable text.
value kw(const char16_t* s) { return value::make_symbol(tool::wchars(s)); }
value kw_px(double n) { return value::make_length(n, value::unit_px); }
std::string kw_text(const value& v) { return tool::string::construct_from_wide(v.to_string()).c_str(); }
std::string kw_narrow(const tool::ustring& s) { return tool::string::construct_from_wide(s).c_str(); }

// The reader takes what it understands from the front of the slice and leaves the rest to its
// caller, so each row also gives the number of items left. Flags are bits on top of the mode:
// expand is 5, and stretch-left with stretch-right adds 0x50, giving 0x55. Which flags are taken
// depends on the mode: repeat leaves keep-ratio behind and stretch leaves stretch-top. In the call
// form the flags are arguments, so the whole call counts as one item. Names are case-sensitive
// here, so "Repeat" is refused.
TEST(KeywordValues, RepeatModes) {
  struct row {
    std::vector<value> items;
    bool ok;
    int32_t mode;
    size_t left;
  } rows[] = {
      {{kw(u"no-repeat"), kw(u"keep-ratio"), kw_px(10)}, true, 0x8000, 1},
      {{kw(u"repeat"), kw(u"keep-ratio")}, true, 1, 1},
      {{kw(u"expand"), kw(u"stretch-left"), kw(u"stretch-right")}, true, 0x55, 0},
      {{kw(u"expand"), kw(u"stretch-center"), kw(u"stretch-top")}, true, 0x125, 0},
      {{kw(u"stretch"), kw(u"stretch-top")}, true, 4, 1},
      {{html::make_call_value(u"expand", {kw(u"stretch-middle")})}, true, 0x105, 0},
      {{html::make_call_value(u"stretch", {kw(u"keep-ratio")}), kw(u"repeat")}, true, 0x8004, 1},
      {{html::make_call_value(u"no-repeat", {})}, true, 0, 0},
      {{kw(u"Repeat")}, false, INT32_MIN, 1},
      {{kw_px(3)}, false, INT32_MIN, 1},
      {{}, false, INT32_MIN, 0},
  };
  for (const row& r : rows) {
    tool::slice<value> items(r.items.data(), r.items.size());
    // Starts at a value no row expects, so a reader that left mode untouched on failure would be
    // noticed; a refusal has to store INT32_MIN.
    int32_t mode = 7;
    EXPECT_EQ(html::repeat_from_values(items, mode), r.ok) << r.items.size();
    EXPECT_EQ(mode, r.mode) << std::hex << r.mode;
    // A refused item must stay in the slice so that another reader can try it.
    EXPECT_EQ(items.length, r.left) << std::hex << r.mode;
  }
}

// A mode without flags comes back as a bare symbol, one with flags as an array led by the mode's
// name. Flags are written in a fixed order, whatever the order they were read in. 0x105 prints as
// plain "expand", so the middle flag is lost on the way back.
TEST(KeywordValues, RepeatWrittenBack) {
  struct row {
    int32_t mode;
    const char* text;
  } rows[] = {
      {0, "no-repeat"}, {0x8000, "no-repeat keep-ratio"}, {1, "repeat"}, {2, "repeat-x"}, {3, "repeat-y"},
      {4, "stretch"}, {0x8004, "stretch keep-ratio"}, {5, "expand"}, {0x55, "expand stretch-left stretch-right"},
      {0x105, "expand"}, {0xF5, "expand stretch-top stretch-bottom stretch-left stretch-right"},
  };
  for (const row& r : rows) {
    value v = html::repeat_to_value(r.mode);
    std::string text;
    if (v.is_array()) {
      for (const value& item : v.array_items()) text += (text.empty() ? "" : " ") + kw_text(item);
    } else {
      text = kw_text(v);
      EXPECT_TRUE(v.is_symbol()) << r.text;
    }
    EXPECT_EQ(text, r.text);
  }
  // Neither the unset marker nor a number that is no mode has a name, so both give undefined
  // instead of a made-up keyword.
  EXPECT_TRUE(html::repeat_to_value(INT32_MIN).is_undefined());
  EXPECT_TRUE(html::repeat_to_value(9).is_undefined());
}

TEST(KeywordValues, FlowKeywordsAndTemplates) {
  html::flow_value f;
  // Unlike the repeat modes, flow keywords match in any case.
  EXPECT_TRUE(html::flow_from_value(kw(u"H-Flow"), f));
  EXPECT_EQ(f.code, 3);
  EXPECT_TRUE(html::flow_from_value(kw(u"svg-element"), f));
  EXPECT_EQ(f.code, 17);
  EXPECT_TRUE(html::flow_from_value(kw(u"inherit"), f));
  EXPECT_EQ(f.code, INT32_MIN + 1);
  EXPECT_FALSE(html::flow_from_value(value::make_null(value::null_none), f));
  EXPECT_FALSE(html::flow_from_value(kw(u"sideways"), f));
  // An enum value already carries its code, so no name has to be looked up.
  EXPECT_TRUE(html::flow_from_value(value::make_enum(&html::flow_names(), 13), f));
  EXPECT_EQ(f.code, 13);
  // The call gives code 13, as the enum did, and the call itself is kept as the template for its
  // arguments. With no arguments, as in rows() below, it is refused.
  EXPECT_TRUE(html::flow_from_value(html::make_call_value(u"columns", {value::make_int(2)}), f));
  EXPECT_EQ(f.code, 13);
  EXPECT_TRUE(f.layout_template.is_function());
  EXPECT_FALSE(html::flow_from_value(html::make_call_value(u"rows", {}), f));
  value rows = value::make_array(0);
  // Each string is one grid row, split at runs of spaces: the double space makes no empty cell, so
  // three cells result. Cells that look like integers become ints, others stay strings.
  rows.push(value::make_string(u"a a  b"));
  rows.push(value::make_string(u"1 2"));
  rows.push(kw(u"symbol"));
  // A new object is used, because f still holds the template of the columns() call.
  html::flow_value t;
  ASSERT_TRUE(html::flow_from_value(rows, t));
  EXPECT_EQ(t.code, 5);
  const tool::function_value* grid = t.layout_template.get_function();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->name, u"grid");
  ASSERT_EQ(grid->items.size(), 3u);
  EXPECT_EQ(kw_text(grid->items.value_at(0)), "[\"a\",\"a\",\"b\"]");
  EXPECT_EQ(grid->items.value_at(1).array_items()[1].type(), unsigned(value::t_int));
  // The row count above is still 3: an item that is not a string keeps its place as an empty row,
  // so the rows after it would not move up.
  EXPECT_EQ(grid->items.value_at(2).array_items().length, 0u) << "a symbol is no row";
  // Pins the size of the name table, so adding or removing a flow keyword means changing this
  // number too.
  EXPECT_EQ(html::flow_names().count, 19u);
}

// The first reader wants the whole text to be an integer and otherwise returns -0x8000. The second
// reads leading digits, so "12px" gives 12 and "abc" gives 0, and returns a percentage negated:
// "50%" becomes -50, which a caller cannot tell from a plain "-50". Only the empty text gives
// 0x7FFFFFFF.
TEST(KeywordValues, IntegerReaders) {
  struct row {
    const char16_t* text;
    int32_t unset_form, percent_form;
  } rows[] = {
      {u"42", 42, 42}, {u"-7", -7, -7}, {u"50%", -0x8000, -50}, {u"", -0x8000, 0x7FFFFFFF},
      {u"abc", -0x8000, 0}, {u"12px", -0x8000, 12}, {u"+3", 3, 3},
  };
  for (const row& r : rows) {
    EXPECT_EQ(html::parse_int_or_unset(tool::wchars(r.text)), r.unset_form) << kw_narrow(r.text);
    EXPECT_EQ(html::parse_int_or_percent(tool::wchars(r.text)), r.percent_form) << kw_narrow(r.text);
  }
}

// An application that knows one named system font.
class font_application : public gool::test_doubles::test_application {
public:
  using test_application::get_system_font;
  // Knows exactly one name and leaves out untouched for any other. The three fields surface in the
  // test below as a size of 9.5pt, weight 700 and font_style 1.
  bool get_system_font(tool::wchars name, named_system_font& out) override {
    if (!(name == tool::wchars(u"system-caption"))) return false;
    out = {9.5f, 700, true};
    return true;
  }
};

// The shorthand reader fills the style but hands the family names back separately, so both are
// kept together here, with a new style for each result.
struct font_result {
  tool::handle<html::style> s{new html::style};
  tool::ustring family;
};

font_result read_font(std::vector<value> items) {
  font_result r;
  html::font_from_values(tool::slice<value>(items.data(), items.size()), *r.s, r.family);
  return r;
}

// Builds the size and line-height pair as the shorthand writes it, such as 12px/1.5.
value font_slash(value a, value b) {
  value pair = value::make_array(0, value::list_slash);
  pair.push(a);
  pair.push(b);
  return pair;
}

TEST(FontShorthand, StyleWeightSizeLineHeightAndFamilies) {
  value families = value::make_array(0, value::list_comma);
  families.push(kw(u"Arial"));
  families.push(kw(u"sans-serif"));
  font_result r = read_font({kw(u"italic"), kw(u"bold"), font_slash(kw_px(12), value::make_float(1.5)), families});
  EXPECT_EQ(r.s->font_style, 1);
  EXPECT_EQ(r.s->font_weight, 700);
  EXPECT_EQ(kw_narrow(r.s->font_size.to_string()), "12px");
  // A line height without a unit is a factor and is stored as a percentage: 1.5 becomes 150%, and
  // 2 below becomes 200%.
  EXPECT_EQ(kw_narrow(r.s->line_height.to_string()), "150%");
  EXPECT_EQ(kw_narrow(r.family), "Arial,sans-serif");

  font_result bare = read_font({font_slash(value::make_int(12), value::make_int(2)), kw(u"serif")});
  // A size without a unit is taken as dip.
  EXPECT_EQ(kw_narrow(bare.s->font_size.to_string()), "12dip");
  EXPECT_EQ(kw_narrow(bare.s->line_height.to_string()), "200%");

  // A keyword that is no style or weight, such as "fancy", begins the family names. Names given as
  // separate items are joined with commas, just like a comma list.
  font_result second = read_font({kw_px(10), kw_px(20), kw(u"fancy"), kw(u"Times")});
  EXPECT_EQ(kw_narrow(second.s->font_size.to_string()), "10px") << "a second length is ignored";
  EXPECT_EQ(kw_narrow(second.family), "fancy,Times");
}

TEST(FontShorthand, InheritStopsAndSetsEverything) {
  // bold stands before inherit and Arial after it: the first has to be overwritten and the second
  // never read.
  font_result r = read_font({kw(u"bold"), value::make_null(value::null_inherit), kw(u"Arial")});
  EXPECT_EQ(kw_narrow(r.family), "inherit");
  EXPECT_TRUE(r.s->font_size.is_keyword(html::length::kw_inherit));
  EXPECT_TRUE(r.s->line_height.is_keyword(html::length::kw_inherit));
  EXPECT_EQ(r.s->font_style, INT32_MIN + 1);
  EXPECT_EQ(r.s->font_weight, INT32_MIN + 1);
  EXPECT_EQ(std::string(html::inherit_name().c_str()), "inherit");
}

TEST(FontShorthand, SystemFontsComeFromTheApplication) {
  tool::handle<font_application> app(new font_application);
  // The application is held by app while it is current. Both fonts are read in between, and the
  // current application is reset before the checks, so later tests do not see this one.
  gool::application::set_current(app.ptr());
  font_result r = read_font({kw(u"system-caption")});
  font_result unknown = read_font({kw(u"system-menu")});
  gool::application::set_current(nullptr);
  EXPECT_EQ(kw_narrow(r.s->font_size.to_string()), "9.5pt");
  EXPECT_EQ(r.s->font_weight, 700);
  EXPECT_EQ(r.s->font_style, 1);
  EXPECT_TRUE(r.s->font_is_system);
  EXPECT_EQ(kw_narrow(r.family), "system-caption");
  EXPECT_FALSE(unknown.s->font_is_system);
  // A name the application does not know is no error; it is treated as an ordinary family name.
  EXPECT_EQ(kw_narrow(unknown.family), "system-menu");
}

TEST(FontShorthand, FamilyNamesJoin) {
  value nested = value::make_array(0);
  nested.push(kw(u"b"));
  nested.push(kw(u"c"));
  std::vector<value> items{kw(u"a"), nested, kw(u"d")};
  // The names are appended to what is already there. The comma at the end of "x," must not be
  // doubled, and the nested array is flattened in its place.
  tool::ustring family = u"x,";
  html::join_family_names(tool::slice<value>(items.data(), items.size()), family);
  EXPECT_EQ(kw_narrow(family), "x,a,b,c,d");
}

}  // namespace
