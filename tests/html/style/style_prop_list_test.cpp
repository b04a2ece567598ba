#include "html/style/style_prop_list.h"

#include <gtest/gtest.h>

#include "html/style/keyword_table.h"
#include "html/style/style.h"
#include "html/style/style_values.h"
#include "html/markup/name_registries.h"
#include "tool/value/value_objects.h"
#include "tool/value/value_test_helpers.h"

namespace {

// Names of properties are read from the registry.
struct StylePropListRegistered : ::testing::Test {
  void SetUp() override { html::init_name_registries(true); }
};

using html::style_prop_list;
using html::style_prop_map;
using tool::handle;
using tool::value;

constexpr uint32_t id_color = 6, id_width = 44, id_content_isolate = 38, id_style_set = 231, id_style_set_base = 232,
                   id_appearance = 233;

using value_test::string_value;

TEST(StylePropList, DeclarationsAreKeptInOrderWithTheirSummary) {
  handle<style_prop_list> list = new style_prop_list();
  list->set_property(id_width, value::make_int(1), style_prop_list::normal);
  list->set_property(id_width, value::make_int(2), style_prop_list::normal);
  list->set_property(id_color, string_value(u"red"), style_prop_list::important_part);
  ASSERT_EQ(list->properties.length(), 2u) << "never merged";
  EXPECT_EQ(list->item_at(1).value.get_int32(), 2);
  EXPECT_EQ(list->item_at(2).id, 0u) << "past the end: the shared empty entry";
  EXPECT_TRUE(list->item_at(-1).value.is_undefined());
  EXPECT_TRUE(list->has_linked_style());

  uint32_t isolate = 77, appearance = 77;
  EXPECT_EQ(list->get_content_isolate(isolate), 255u);
  EXPECT_EQ(isolate, 77u) << "nothing declared, nothing written";
  list->set_property(id_content_isolate, string_value(u"ISOLATE"), 0);
  EXPECT_EQ(list->get_content_isolate(isolate), 1u);
  list->set_property(id_content_isolate, value::make_null(value::null_inherit), 0);
  EXPECT_EQ(list->get_content_isolate(isolate), 0u);
  list->set_property(id_appearance, value::make_null(value::null_none), 0);
  EXPECT_EQ(list->get_appearance(appearance), 1);
  list->set_property(id_style_set, value::make_symbol(u"std-button"), 0);
  list->set_property(id_style_set_base, value::make_symbol(u"plain"), 0);
  tool::string set, base;
  ASSERT_TRUE(list->get_style_set(set) && list->get_style_set_base(base));
  EXPECT_STREQ(set.c_str(), "std-button");
  EXPECT_STREQ(base.c_str(), "plain");

  value values[] = {value::make_int(1), value::make_int(2)};
  list->set_property_values(id_width, tool::slice<value>(values, 2), 0);
  EXPECT_EQ(list->properties.last().value.type(), value::t_array);
  EXPECT_EQ(list->properties.last().value.units(), value::list_space_4);
}

TEST_F(StylePropListRegistered, RuntimeMapsReplaceOrRemove) {
  handle<style_prop_map> map = new style_prop_map();
  EXPECT_TRUE(map->set_property(id_width, value::make_int(1), 0));
  EXPECT_FALSE(map->set_property(id_width, value::make_int(1), 0)) << "the same value";
  EXPECT_TRUE(map->set_property(id_width, value::make_int(2), 0));
  EXPECT_EQ(map->properties.length(), 1u);
  EXPECT_TRUE(map->set_property(id_width, value(), 0)) << "removal";
  EXPECT_FALSE(map->set_property(id_width, value(), 0)) << "nothing to remove";
  EXPECT_TRUE(map->properties.is_empty());
  EXPECT_EQ(map->max_impact, 5) << "width is of impact class 5";
}

TEST_F(StylePropListRegistered, DefinitionWrapsImportantValues) {
  handle<style_prop_list> list = new style_prop_list();
  list->set_property(id_color, string_value(u"red"), style_prop_list::important_part);
  value d;
  list->definition(d);
  EXPECT_EQ(d.get_item(value::make_symbol(u"type")).to_string(), tool::ustring(u"default-style"));
  value color = d.get_item(value::make_symbol(u"properties")).get_item(value::make_symbol(u"color"));
  ASSERT_TRUE(color.is_function());
  EXPECT_EQ(color.get_function()->name, tool::ustring(u"!important"));
  EXPECT_EQ(color.get_function()->items.value_at(0), string_value(u"red"));
}

TEST(KeywordTable, ValueParsers) {
  struct row {
    const char* name;
    value v;
    bool ok;
    int32_t result;
  } rows[] = {
      {"a word in any case", string_value(u"ISOLATE"), true, 1},
      {"inherit as a word", string_value(u"Inherit"), true, INT32_MIN + 1},
      {"inherit", value::make_null(value::null_inherit), true, INT32_MIN + 1},
      {"unset", value::make_null(value::null_unset), true, INT32_MIN},
      {"initial", value::make_null(value::null_initial), false, INT32_MIN},
      {"none has no row here", value::make_null(value::null_none), false, INT32_MIN},
      {"an integer unchecked", value::make_int(7), true, 7},
      {"a float", value::make_float(1.0), false, INT32_MIN},
      {"an enum of this table", value::make_enum(&html::content_isolate_keywords(), 1), true, 1},
      {"an enum of another table", value::make_enum(&html::appearance_keywords(), 1), false, INT32_MIN},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    int32_t out = 12345;
    EXPECT_EQ(html::parse_content_isolate_value(out, r.v), r.ok);
    EXPECT_EQ(out, r.ok ? r.result : 12345);
    EXPECT_EQ(html::content_isolate_from_value(r.v), r.result);
  }
  EXPECT_EQ(html::appearance_from_value(value::make_null(value::null_none)), 1);
  EXPECT_EQ(html::appearance_from_value(value::make_null(value::null_auto)), 0);
  EXPECT_EQ(html::font_style_to_value(2).to_string(), tool::ustring(u"oblique"));
  EXPECT_TRUE(html::font_style_to_value(INT32_MIN).is_undefined());
}

TEST(StyleValues, Helpers) {
  auto call = [](const char16_t* name, std::initializer_list<value> args) {
    auto* f = new tool::function_value();
    f->name = name;
    for (const value& a : args) f->items.push_value(a);
    return value::make_function(f);
  };
  tool::string name;
  value fallback;
  ASSERT_TRUE(html::parse_var_reference(call(u"var", {string_value(u"--main-color"), string_value(u"red")}), name, fallback));
  EXPECT_STREQ(name.c_str(), "main-color");
  EXPECT_EQ(fallback, string_value(u"red"));
  fallback = value();
  ASSERT_TRUE(html::parse_var_reference(call(u"var", {value::make_symbol(u"x")}), name, fallback));
  EXPECT_STREQ(name.c_str(), "x");
  EXPECT_TRUE(fallback.is_undefined());
  EXPECT_FALSE(html::parse_var_reference(call(u"var", {value::make_int(12)}), name, fallback));

  struct weight {
    value v;
    bool ok;
    int32_t w;
  } weights[] = {{string_value(u"bold"), true, 700},    {string_value(u"lighter"), true, 200}, {string_value(u"550"), true, 550},
                 {string_value(u"55x"), false, 0},      {string_value(u""), false, 0},         {value::make_int(300), true, 300},
                 {value::make_int(3, 7), false, 0}, {value::make_null(value::null_inherit), true, INT32_MIN + 1}};
  for (const weight& w : weights) {
    tool::ustring shown = w.v.to_string();
    SCOPED_TRACE(std::string(shown.begin(), shown.end()));
    int32_t out = 0;
    EXPECT_EQ(html::parse_font_weight_value(out, w.v), w.ok);
    if (w.ok) {
      EXPECT_EQ(out, w.w);
    }
  }

  EXPECT_TRUE(html::word_to_value(u"--x").is_symbol());
  EXPECT_EQ(html::word_to_value(u"none"), value::make_null(value::null_none));
  EXPECT_EQ(html::word_to_value(u"10px"), value::make_length_stored(10000, value::unit_px));
  EXPECT_EQ(html::word_to_value(u"red").type(), value::t_color);
  EXPECT_TRUE(html::word_to_value(u"a").is_symbol()) << "a bare parameter name stays a name";
  EXPECT_EQ(html::make_currentcolor_value().get_function()->name, tool::ustring(u"currentcolor"));
  EXPECT_TRUE(html::is_inherit_value(value::make_length_keyword(13)));
}

TEST(StyleRecord, EffectiveStyleSetFollowsAppearance) {
  handle<html::style> s = new html::style();
  s->style_set = "std-button";
  s->style_set_base = "plain";
  EXPECT_STREQ(s->effective_style_set().c_str(), "std-button");
  s->appearance = html::style::appearance_none;
  EXPECT_STREQ(s->effective_style_set().c_str(), "plain");
}

}  // namespace
