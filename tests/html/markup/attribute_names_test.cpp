/*
 * Checks the attribute name registry in both directions, id to name and name to id, through the
 * string and the C-string lookups. The fixture initialises the registries before each test.
 * Looking up an unknown name adds it, so the order of lookups in the last test decides the ids it
 * expects.
 */
#include "html/markup/attribute_names.h"

#include <gtest/gtest.h>

#include "html/markup/name_registries.h"

namespace {

class AttributeNames : public ::testing::Test {
protected:
  void SetUp() override { html::init_name_registries(true); }
};

TEST_F(AttributeNames, builtin_names_have_their_ids) {
  struct sample {
    uint32_t id;
    const char* name;
  };
  const sample samples[] = {
      {0, "UNKNOWN"},     {1, "class"},       {2, "style"},       {4, "id"},
      {5, "key"},         {6, "href"},        {7, "src"},         {13, "lang"},
      {31, "value"},      {71, "expanded"},   {72, "collapsed"},  {79, "aria-label"},
      {98, "fill-opacity"}, {123, "spellcheck"}, {124, "as"},     {126, "window-state"},
  };
  for (const sample& s : samples) {
    SCOPED_TRACE(s.name);
    EXPECT_TRUE(html::attribute_name_of(s.id) == s.name);
    EXPECT_EQ(html::attribute_id_of(s.name), s.id);
    EXPECT_EQ(html::attribute_id_of_cstr(s.name), s.id);
  }
}

TEST_F(AttributeNames, every_builtin_name_finds_its_own_id) {
  // Starts at 0 because "UNKNOWN" is itself a name that must map back to its id.
  for (uint32_t id = 0; id < html::attribute::builtin_count; ++id) {
    tool::string name = html::attribute_name_of(id);
    SCOPED_TRACE(name.c_str());
    EXPECT_EQ(html::attribute_id_of(name), id);
  }
}

TEST_F(AttributeNames, case_is_ignored_and_new_names_get_the_next_id) {
  EXPECT_EQ(html::attribute_id_of("CLASS"), html::attribute::id_class);
  EXPECT_EQ(html::attribute_id_of_cstr("Href"), html::attribute::id_href);
  uint32_t id = html::attribute_id_of_cstr("Velko-Test-Attribute");
  // Only a lower bound, as names added earlier would move the next free id; the second new name
  // must then get exactly id + 1.
  EXPECT_GE(id, html::attribute::builtin_count);
  EXPECT_EQ(html::attribute_id_of("velko-test-attribute"), id);
  EXPECT_EQ(html::attribute_id_of_cstr("velko-test-attribute-2"), id + 1);
  EXPECT_TRUE(html::attribute_name_of(id) == "Velko-Test-Attribute") << "the first spelling";
  // An id past the end reads as the name of id 0.
  EXPECT_TRUE(html::attribute_name_of(0xFFFFFFFFu) == "UNKNOWN");
}

}  // namespace
