#include "html/dom/attribute_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "html/css/length.h"
#include "html/markup/attribute_names.h"
#include "html/markup/name_registries.h"

namespace {

using html::attribute_list;
using tool::ustring;
using tool::wchars;
namespace attr = html::attribute;

std::vector<ustring> class_names_of(const attribute_list& list) {
  std::vector<ustring> out;
  for (wchars name : list.class_names()) out.emplace_back(name);
  return out;
}

TEST(AttributeList, truth_of_texts_is_false_only_for_the_three_lower_case_words) {
  struct {
    const char16_t* text;
    bool truth;
  } cases[] = {{u"false", false}, {u"no", false},  {u"off", false}, {u"False", true},
               {u"0", true},      {u"", true},     {u"OFF", true},  {u"yes", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(tool::string::construct_from_wide(wchars(c.text)).c_str());
    attribute_list list;
    list.set(attr::id_disabled, c.text);
    EXPECT_EQ(list.get_bool(attr::id_disabled, !c.truth), c.truth);
    EXPECT_EQ(list.get_bool3(attr::id_disabled), c.truth ? 1 : 0);
    EXPECT_EQ(html::is_true_text(wchars(c.text)), c.truth);
  }
  attribute_list empty;
  EXPECT_TRUE(empty.get_bool(attr::id_disabled, true));
  EXPECT_FALSE(empty.get_bool(attr::id_disabled, false));
  EXPECT_EQ(empty.get_bool3(attr::id_disabled), 255);
}

TEST(AttributeList, unknown_name_ids_all_count_as_zero) {
  attribute_list list;
  list.items.push({0xFFFFFFFFu, ustring(u"v")});
  EXPECT_TRUE(list.has(0));
  EXPECT_TRUE(list.has(0xFFFFFFFEu));
  EXPECT_EQ(list.get(0), ustring(u"v"));
  EXPECT_FALSE(list.set(0, ustring(u"v")));
  EXPECT_EQ(list.size(), 1u);
}

TEST(AttributeList, differs_compares_items_in_order) {
  attribute_list a;
  a.set(attr::id_id, u"x");
  a.set(attr::id_name, u"y");
  attribute_list reordered;
  reordered.set(attr::id_name, u"y");
  reordered.set(attr::id_id, u"x");
  EXPECT_TRUE(a.differs(reordered));

  // Equal texts in separate strings.
  attribute_list same;
  same.set(attr::id_id, ustring(u"x"));
  same.set(attr::id_name, ustring(u"y"));
  EXPECT_FALSE(a.differs(same));
  EXPECT_FALSE(same.differs(a));

  attribute_list longer(same);
  longer.set(attr::id_href, u"");
  EXPECT_TRUE(longer.differs(same));
  attribute_list other_value(same);
  other_value.set(attr::id_name, u"z");
  EXPECT_TRUE(other_value.differs(same));
}

TEST(AttributeList, contains_all_asks_presence_for_empty_values_and_exact_texts_otherwise) {
  attribute_list have;
  have.set(attr::id_class, u"note");
  have.set(attr::id_href, u"a.htm");
  have.items.push({0xFFFFFFFEu, ustring(u"odd")});
  struct {
    const char* name;
    std::vector<std::pair<uint32_t, const char16_t*>> wanted;
    bool expected;
  } cases[] = {
      {"nothing wanted", {}, true},
      {"present with its value", {{attr::id_class, u"note"}}, true},
      {"an empty value asks presence", {{attr::id_href, u""}}, true},
      {"case counts", {{attr::id_class, u"Note"}}, false},
      {"another value", {{attr::id_href, u"b.htm"}}, false},
      {"one of two missing", {{attr::id_class, u"note"}, {attr::id_id, u""}}, false},
      {"both present", {{attr::id_href, u""}, {attr::id_class, u"note"}}, true},
      {"unknown ids as 0", {{0xFFFFFFFFu, u"odd"}}, true},
  };
  for (const auto& c : cases) {
    attribute_list wanted;
    for (const auto& [name, value] : c.wanted) wanted.items.push({name, ustring(value)});
    EXPECT_EQ(have.contains_all(wanted), c.expected) << c.name;
  }
  attribute_list copy(have);
  EXPECT_TRUE(copy.equals(have));
  copy.set(attr::id_href, u"b.htm");
  EXPECT_FALSE(copy.equals(have));
}

TEST(AttributeList, set_and_remove_report_changes) {
  attribute_list list;
  EXPECT_TRUE(list.set(attr::id_id, u"a"));
  EXPECT_FALSE(list.set(attr::id_id, u"a"));
  EXPECT_TRUE(list.set(attr::id_id, u"b"));
  EXPECT_EQ(list.get(attr::id_id), ustring(u"b"));
  EXPECT_TRUE(list.remove(attr::id_id));
  EXPECT_FALSE(list.remove(attr::id_id));
}

TEST(AttributeList, class_names_are_the_pieces_between_single_spaces) {
  struct {
    const char16_t* value;
    std::vector<ustring> names;
  } cases[] = {
      {u"a  b", {u"a", u"", u"b"}},
      {u"a", {u"a"}},
      {u" a ", {u"", u"a", u""}},
      {u"a\tb", {u"a\tb"}},
      {u"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tool::string::construct_from_wide(wchars(c.value)).c_str());
    attribute_list list;
    list.set(attr::id_class, c.value);
    EXPECT_EQ(class_names_of(list), c.names);
  }
}

TEST(AttributeList, class_names_follow_the_class_attribute) {
  attribute_list list;
  list.set(attr::id_class, u"a b");
  list.set(attr::id_class, u"c");
  EXPECT_EQ(class_names_of(list), std::vector<ustring>{u"c"});
  list.remove(attr::id_class);
  EXPECT_TRUE(list.class_names().is_empty());
}

TEST(AttributeList, copies_share_the_values_their_class_names_point_into) {
  auto source = std::make_unique<attribute_list>();
  source->set(attr::id_class, u"x  y");
  attribute_list copy(*source);
  attribute_list assigned;
  assigned.set(attr::id_class, u"old names");
  assigned = *source;
  source.reset();
  std::vector<ustring> expected{u"x", u"", u"y"};
  EXPECT_EQ(class_names_of(copy), expected);
  EXPECT_EQ(class_names_of(assigned), expected);

  // A list assigned one without classes keeps no slices into its former value.
  attribute_list plain;
  plain.set(attr::id_id, u"i");
  assigned = plain;
  EXPECT_TRUE(assigned.class_names().is_empty());
  assigned = *&assigned;
  EXPECT_EQ(assigned.get(attr::id_id), ustring(u"i"));
}

TEST(AttributeList, at_count_counts_attributes_named_with_an_at_sign) {
  html::init_name_registries(true);
  uint32_t at_name = html::attribute_id_of(tool::string("@attribute-list-test"));
  ASSERT_NE(at_name, 0u);
  attribute_list list;
  list.set(at_name, u"1");
  list.set(at_name, u"2");
  list.set(attr::id_id, u"3");
  EXPECT_EQ(list.at_count, 1);
  attribute_list copy(list);
  EXPECT_EQ(copy.at_count, 1);
  list.remove(at_name);
  EXPECT_EQ(list.at_count, 0);
  // The built-in names are never counted, so none may begin with "@".
  for (uint32_t id = 0; id < attr::builtin_count; ++id) EXPECT_NE(html::attribute_name_of(id).c_str()[0], '@') << id;
}

}  // namespace

namespace {

TEST(AttributeList, LengthsPositionsAndResizing) {
  html::init_name_registries(true);
  attribute_list list;
  list.set(attr::id_id, ustring(u"12"));
  list.set(attr::id_class, ustring(u"a b"));
  list.set(attr::id_name, ustring(u"wide"));
  html::length fallback(5, html::length::px);
  EXPECT_EQ(list.get_length(attr::id_id, fallback, html::length::mode_pixels).unit(), html::length::ppx);
  EXPECT_EQ(list.get_length(attr::id_name, fallback, 0), fallback) << "unreadable";
  EXPECT_EQ(list.get_length(attr::id_style, fallback, 0), fallback) << "absent";
  EXPECT_EQ(list.item_at_mut(1).name, attr::id_class);
  EXPECT_EQ(list.item_at_mut(9).name, 0xFFFFFFFFu);
  list.resize(1);
  EXPECT_TRUE(list.class_names().is_empty());
  list.resize(2);
  EXPECT_EQ(list.item_at_mut(1).name, 0xFFFFFFFFu);
  EXPECT_TRUE(list.item_at_mut(1).value.is_empty());
  EXPECT_TRUE(list.has(0)) << "an unknown name counts as id 0";
}

}  // namespace
