#include <gtest/gtest.h>

#include <string>

#include "dom_fixture.h"
#include "html/dom/attribute_list.h"
#include "html/markup/attribute_names.h"
#include "html/markup/name_registries.h"
#include "support/walking_proxy.h"
#include "tool/value/value.h"
#include "tool/value/value_test_helpers.h"

namespace html {
namespace {

using tool::value;

using value_test::string_value;

value list_of(std::initializer_list<value> items) {
  value a;
  for (const value& v : items) a.push(v);
  return a;
}

value object_of(value plain, uint32_t units) {
  return value::make_object(new test_support::walking_proxy(std::move(plain)), units);
}

// The list as "name=value" items joined by " ".
std::string described(const attribute_list& list) {
  std::string out;
  for (const attribute_item& item : list.items) {
    if (!out.empty()) out += ' ';
    out += std::string(attribute_name_of(item.name).c_str()) + "=" + dom_test::utf8(item.value.to_slice());
  }
  return out;
}

class AttributeListFromValue : public ::testing::Test {
protected:
  void SetUp() override { init_name_registries(true); }
};

TEST_F(AttributeListFromValue, SetsNamesPairsAndMaps) {
  value map;
  map.set_map_item(string_value(u"title"), string_value(u"hello"));
  map.set_map_item(string_value(u"tabindex"), value::make_int(3));
  value pair = list_of({string_value(u"title"), value::make_int(7)});

  struct {
    const char* name;
    value v;
    bool result;
    const char* expected;
  } cases[] = {
      {"a string names an attribute without a value", string_value(u"hidden"), true, "hidden="},
      {"a pair names one with its value", pair, true, "title=7"},
      {"a map gives one per key", map, true, "title=hello tabindex=3"},
      {"a script object of two items is a pair", object_of(pair, 0), true, "title=7"},
      {"a script object with units 1 is a map", object_of(map, 1), true, "title=hello tabindex=3"},
      {"an array of three", list_of({string_value(u"a"), string_value(u"b"), string_value(u"c")}), false, ""},
      {"an array of one", list_of({string_value(u"a")}), false, ""},
      {"a script object of three items", object_of(list_of({string_value(u"a"), string_value(u"b"), string_value(u"c")}), 0), false, ""},
      {"a script object with other units", object_of(pair, 2), false, ""},
      {"a number", value::make_int(1), false, ""},
      {"undefined", value(), false, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    attribute_list list;
    EXPECT_EQ(list.set_from_value(c.v), c.result);
    EXPECT_EQ(described(list), c.expected);
    // The command form gives the same list whatever the out list held before.
    attribute_list out;
    out.set(attribute::id_id, tool::ustring(u"stale"));
    EXPECT_EQ(value::to_attribute_list(c.v, out), c.result);
    EXPECT_EQ(described(out), c.expected);
  }
}

TEST_F(AttributeListFromValue, ReplacesValuesAlreadySet) {
  attribute_list list;
  list.set(attribute::id_id, tool::ustring(u"old"));
  EXPECT_TRUE(list.set_from_value(list_of({string_value(u"id"), string_value(u"new")})));
  EXPECT_EQ(described(list), "id=new");
  // Nothing changes for a value of another kind.
  EXPECT_FALSE(list.set_from_value(value::make_bool(true)));
  EXPECT_EQ(described(list), "id=new");
}

}  // namespace
}  // namespace html
