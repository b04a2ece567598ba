// The style of marked text: the element's character fields under the ::mark rules that name
// the mark; other marks give the element's own style.
#include <gtest/gtest.h>

#include "html/dom/styled_page.h"
#include "html/markup/char_marks.h"
#include "html/markup/registry_lock.h"
#include "tool/containers/name_tree.h"

namespace {

using dom_test::styled_page;

uint32_t mark_id(const char* name) {
  tool::auto_lock guard(html::registry_lock());
  return html::char_mark_names().intern(tool::string(name));
}

TEST(ElementPseudoStyle, MarkRulesOverTheCharacterFields) {
  styled_page page(
      "<style>p { font-size: 20px; color: blue; width: 30px } p::mark(hl) { color: red }</style>"
      "<p id=t>text</p>");
  html::element* t = page.at("t");
  page.style_all();
  tool::handle<html::style> marked = t->compute_pseudo_style(page.view.ptr(), mark_id("hl"));
  auto read = [](const html::style& s, const char* name) {
    return dom_test::utf8(html::get_style_property_by_name(s, tool::chars(name)).to_string().to_slice());
  };
  EXPECT_EQ(read(*marked, "color"), "rgb(255,0,0)");
  EXPECT_EQ(read(*marked, "font-size"), read(*t->current_style(), "font-size"));
  EXPECT_EQ(html::get_style_property_by_name(*marked, tool::chars("width")).is_undefined(), true)
      << "box fields are not taken";
  tool::handle<html::style> other = t->compute_pseudo_style(page.view.ptr(), mark_id("other"));
  EXPECT_EQ(read(*other, "color"), "rgb(0,0,255)");
}

}  // namespace
