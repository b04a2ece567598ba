// CSS text handed to the document whole: the window's style text replacing the document's rules,
// and one property value from text into a declaration list.
#include <gtest/gtest.h>

#include <string>

#include "html/css/style_def.h"
#include "html/dom/document.h"
#include "html/dom/dom_fixture.h"
#include "html/dom/styled_page.h"
#include "html/markup/css_property_names.h"
#include "html/style/style_prop_list.h"

namespace {

using dom_test::styled_page;
using dom_test::utf8;

TEST(DocumentStyleText, WindowStyleTextReplacesTheRules) {
  styled_page page("<style>p { color: red } @set menu { li { color: red } }</style><p id=a>x</p><p id=b class=c>y</p>");
  page.style_all();
  ASSERT_EQ(page.property("a", "color"), "rgb(255,0,0)");
  html::doc_style_bag& bag = page.doc->get_style_bag();
  EXPECT_TRUE(page.doc->set_styles_from_text(u"p.c { color: blue; background-image: url(pic.png) }", tool::string("http://host/skin/")));
  ASSERT_EQ(bag.rules().length(), 1u) << "the page's rule went";
  EXPECT_FALSE(bag.find_set("menu")) << "its style sets too";
  const html::style_def& rule = *bag.rules()[0];
  EXPECT_EQ(std::string(rule.owner_key.c_str()), " A");
  EXPECT_EQ(std::string(rule.source_url().c_str()), "http://host/skin/");
  std::string declared = utf8(rule.declarations->properties_to_value().to_string().to_slice());
  EXPECT_NE(declared.find("http://host/skin/pic.png"), std::string::npos) << declared;
  page.doc->invalidate_style(page.view.ptr(), true);
  page.style_all();
  EXPECT_NE(page.property("a", "color"), "rgb(255,0,0)");
  EXPECT_EQ(page.property("b", "color"), "rgb(0,0,255)");
}

TEST(DocumentStyleText, OnePropertyFromText) {
  styled_page page("<p id=a>x</p>");
  const uint32_t margin = uint32_t(html::css_property_id_of("margin"));
  struct {
    const char* text;
    int result;
    const char* stored;  // the declaration's value, or "" for none
  } cases[] = {
      {"10px 20px", html::document::property_set, "[10px,20px]"},
      {"red", html::document::property_set, "rgb(255,0,0)"},
      {" 4px /* note */ ", html::document::property_set, "4px"},
      {"(", html::document::property_unparsed, ""},
      {"10px;", html::document::property_unparsed, ""},
      {"10px )", html::document::property_unparsed, ""},
      {"10px } p { color: red", html::document::property_unparsed, ""},
      {"", html::document::property_unparsed, ""},
  };
  for (auto& c : cases) {
    tool::handle<html::style_prop_list> list(new html::style_prop_list());
    tool::ustring text = dom_test::utf16(c.text);
    EXPECT_EQ(page.doc->set_property_from_text(*list, margin, text.to_slice()), c.result) << c.text;
    std::string stored = list->properties.is_empty() ? "" : utf8(list->properties[0].value.to_string().to_slice());
    EXPECT_EQ(stored, c.stored) << c.text;
    if (!list->properties.is_empty()) { EXPECT_EQ(list->properties[0].id, margin) << c.text; }
  }
}

}  // namespace
