/*
 * Checks the CSS property registry: names to ids, ids to names, and the impact class kept for each
 * id. Two kinds of lookup are compared: the scan only searches and gives -1 for a missing name,
 * while the id_of calls add the name. Registering sets a class as well, also on a name that is
 * already there, so the tests change state that later lookups read.
 */
#include "html/markup/css_property_names.h"

#include <gtest/gtest.h>

#include "html/markup/name_registries.h"

namespace {

class CssPropertyNames : public ::testing::Test {
protected:
  void SetUp() override { html::init_name_registries(true); }
};

TEST_F(CssPropertyNames, builtin_names_have_their_ids_and_classes) {
  struct sample {
    int32_t id;
    const char* name;
    int32_t impact_class;
  };
  const sample samples[] = {
      {0, "direction", 5},
      {1, "display", 5},
      {3, "layer", 2},
      {6, "color", 2},
      {16, "letter-spacing", 4},
      {38, "content-isolate", 2},
      {73, "border", 4},
      {77, "border-bottom-width", 5},  // unlike the other border widths
      {83, "border-left-width", 4},
      {93, "border-width", 4},
      {94, "margin", 4},
      {109, "padding-inline-end", 4},
      {110, "list-style", 2},
      {131, "position", 4},
      {136, "content", 5},
      {139, "border-spacing-y", 4},
      {163, "transform", 2},
      {187, "flow-columns", 5},
      {210, "transition", 2},
      {231, "style-set", 5},
      {232, "style-set-base", 2},
      {242, "popup-position", 0},
      {245, "popup-animation", 0},
      {246, "popup-attachment", 2},
      {247, "zoom", 5},
  };
  for (const sample& s : samples) {
    SCOPED_TRACE(s.name);
    EXPECT_TRUE(html::css_property_name_of(s.id) == s.name);
    // The scan goes first, while the name cannot yet have been added by the lookup below it.
    EXPECT_EQ(html::css_property_id_scan(s.name), s.id);
    EXPECT_EQ(html::css_property_id_of(s.name), s.id);
    EXPECT_EQ(html::css_property_impact_class(s.id), s.impact_class);
  }
}

TEST_F(CssPropertyNames, every_builtin_name_finds_its_own_id) {
  // Indexed by impact class, 0 to 5. The assertion on the range has to stand before the increment,
  // or a bad class would write outside the array.
  int per_class[6] = {};
  for (int32_t id = 0; id < html::css_property::builtin_count; ++id) {
    tool::string name = html::css_property_name_of(id);
    SCOPED_TRACE(name.c_str());
    EXPECT_FALSE(name.is_empty());
    EXPECT_EQ(html::css_property_id_scan(name.c_str()), id);
    EXPECT_EQ(html::css_property_id_of_slice(name), id);
    int32_t c = html::css_property_impact_class(id);
    ASSERT_TRUE(c >= 0 && c <= 5);
    ++per_class[c];
  }
  // The four counts add up to 248; classes 1 and 3 are tallied but not compared.
  EXPECT_EQ(per_class[5], 50);
  EXPECT_EQ(per_class[4], 39);
  EXPECT_EQ(per_class[0], 4);
  EXPECT_EQ(per_class[2], 155);
}

TEST_F(CssPropertyNames, case_counts_and_new_names_are_added_with_class_zero) {
  EXPECT_EQ(html::css_property_id_scan("Display"), -1);
  EXPECT_EQ(html::css_property_id_scan("displa"), -1);
  EXPECT_EQ(html::css_property_id_scan(""), -1);
  // "Display" differs from the built-in "display", so this adds a new property, which the same
  // scan that gave -1 above then finds.
  int32_t id = html::css_property_id_of("Display");
  EXPECT_GE(id, html::css_property::builtin_count);
  EXPECT_EQ(html::css_property_id_scan("Display"), id);
  EXPECT_TRUE(html::css_property_name_of(id) == "Display");
  EXPECT_EQ(html::css_property_impact_class(id), 0);
  // The slice covers 15 characters, so the name added is "velko-test-prop", without "-and-more".
  EXPECT_EQ(html::css_property_id_of_slice(tool::chars("velko-test-prop-and-more", 15)), id + 1);
  EXPECT_EQ(html::css_property_id_scan("velko-test-prop"), id + 1);

  int32_t registered = html::register_css_property("velko-test-registered", 4);
  EXPECT_EQ(html::css_property_impact_class(registered), 4);
  EXPECT_EQ(html::register_css_property("display", 2), html::css_property::id_display);
  EXPECT_EQ(html::css_property_impact_class(html::css_property::id_display), 2);
  // Puts back class 5, which the sample table and the count of 50 expect of "display".
  html::register_css_property("display", 5);
}

TEST_F(CssPropertyNames, odd_ids) {
  // Only -1, the scan's "not found", has an empty name; other ids out of range read as id 0,
  // "direction". Their class is still 0, not the 5 of "direction".
  EXPECT_TRUE(html::css_property_name_of(-1).is_empty());
  EXPECT_TRUE(html::css_property_name_of(-2) == "direction");
  EXPECT_TRUE(html::css_property_name_of(1 << 20) == "direction");
  EXPECT_EQ(html::css_property_impact_class(-1), 0);
  EXPECT_EQ(html::css_property_impact_class(1 << 20), 0);
}

}  // namespace
