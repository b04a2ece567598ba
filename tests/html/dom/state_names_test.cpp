/*
 * Compares two name lookups with literal expectations: the names a state bit goes by, and the text
 * of the pseudo-class constants. The bits are sampled by number, with null for a name the bit
 * lacks. The sample runs up to 64, one past the last bit of a 64-bit word, where all three names
 * must be null.
 */
#include "html/dom/state_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Building a std::string from a null pointer is undefined, so null becomes a visible word here. A
// name missing on one side only then fails as a readable mismatch.
std::string or_none(const char* s) { return s ? s : "(none)"; }

TEST(StateNames, bits_carry_their_pseudo_class_and_script_names) {
  struct {
    unsigned bit;
    const char* css;
    const char* alias;
    const char* script;
  } cases[] = {
      {0, "link", nullptr, "link"},
      {8, "readonly", "read-only", "readonly"},
      {16, "owns-popup", nullptr, "ownspopup"},
      {17, "tab-focus", nullptr, "tabfocus"},
      {22, nullptr, nullptr, nullptr},
      {26, nullptr, nullptr, "pressed"},
      {28, "ltr", nullptr, "isltr"},
      {29, "rtl", nullptr, "isrtl"},
      {33, nullptr, nullptr, nullptr},
      {34, nullptr, nullptr, nullptr},
      {35, "selected", nullptr, "selected"},
      {45, nullptr, nullptr, nullptr},
      {55, "window-root", nullptr, "windowroot"},
      {56, "owns-focus", nullptr, "ownsfocus"},
      {60, nullptr, nullptr, nullptr},
      {62, "has-child", nullptr, "haschild"},
      {63, "root", nullptr, nullptr},
      {64, nullptr, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "bit " << c.bit);
    const html::state_name& n = html::state_name_of(c.bit);
    EXPECT_EQ(or_none(n.css), or_none(c.css));
    EXPECT_EQ(or_none(n.css_alias), or_none(c.alias));
    EXPECT_EQ(or_none(n.script), or_none(c.script));
  }
}

TEST(StateNames, pseudo_class_constants_exist_from_start_up_in_the_parser_order) {
  using html::pseudo_class;
  struct {
    pseudo_class which;
    const char* name;
  } cases[] = {
      {pseudo_class::link, "link"},           {pseudo_class::owns_focus, "owns-focus"},
      {pseudo_class::read_only, "read-only"}, {pseudo_class::readonly, "readonly"},
      {pseudo_class::not_, "not"},            {pseudo_class::nth_last_child, "nth-last-child"},
      {pseudo_class::theme, "theme"},         {pseudo_class::before, "before"},
      {pseudo_class::marker, "marker"},       {pseudo_class::ready, "ready"},
  };
  for (const auto& c : cases) EXPECT_EQ(std::string(html::pseudo_class_name(c.which).c_str()), c.name);
  EXPECT_EQ(size_t(pseudo_class::count), 60u);
  // The count is also the first index past the constants, so this asks for a name out of range and
  // must get an empty string.
  EXPECT_TRUE(html::pseudo_class_name(pseudo_class::count).is_empty());
}

}  // namespace
