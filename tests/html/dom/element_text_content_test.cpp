// The element's text and content: the DOM text with BR and "alt", the value text, content
// replaced by text, and list-item ordinals.
#include <gtest/gtest.h>

#include <string>

#include "html/dom/styled_page.h"
#include "html/dom/tree_invariants.h"
#include "html/markup/attribute_names.h"

namespace {

using dom_test::styled_page;

std::string content_text(const html::element* e, bool deep) {
  tool::array<char16_t> out;
  e->append_text(out, deep);
  return dom_test::utf8(out.to_slice());
}

TEST(ElementTextContent, DomTextWithBreaksAltAndComments) {
  struct row {
    const char* tree;
    const char* text;
  } rows[] = {
      {"p(\"one\" br \"two\" !\"note\")", "one\r\ntwo"},
      {"p(\"a \" img[alt=\"a picture\"](\"hidden\") \" b\")", "a a picture b"},
      {"div(p(\"x\" b(\"y\")) \"z\")", "xyz"},
      {"div[alt=\"\"](\"never\")", ""},
      {"br", "\r\n"},
  };
  for (const row& r : rows) {
    html::element_handle e = dom_test::build_element(r.tree);
    EXPECT_EQ(content_text(e.ptr(), true), r.text) << r.tree;
    EXPECT_EQ(content_text(e.ptr(), false), r.text) << r.tree;
  }
}

TEST(ElementTextContent, ValueText) {
  html::element_handle only = dom_test::build_element("p(\"just this\")");
  EXPECT_EQ(dom_test::utf8(only->get_value_text(nullptr).to_slice()), "just this");
  html::element_handle mixed = dom_test::build_element("p(\"a\" br \"b\")");
  EXPECT_EQ(dom_test::utf8(mixed->get_value_text(nullptr).to_slice()), "a\r\nb");
  html::element_handle empty = dom_test::build_element("p");
  EXPECT_TRUE(empty->get_value_text(nullptr).is_empty());
}

TEST(ElementTextContent, SettingTextUnlinksAndUnregistersTheChildren) {
  styled_page page("<div id=box><p id=t>x</p><span id=s>y</span></div>");
  page.style_all();
  html::element* box = page.at("box");
  html::node_handle p(page.at("t"));
  box->set_text_content(tool::wchars(u"new"), page.view.ptr());
  EXPECT_EQ(dom_test::describe_children(box), "\"new\"");
  EXPECT_EQ(p->parent(), nullptr) << "the old child keeps no parent link";
  EXPECT_NE(page.view->take().find("disposed p"), std::string::npos);
  EXPECT_EQ(dom_test::tree_faults(page.doc.ptr()), "");

  // Without a view the children are unlinked too.
  html::element_handle lone = dom_test::build_element("div(p#a \"t\")");
  html::node_handle a = lone->child(0);
  lone->set_text(u"plain", nullptr);
  EXPECT_EQ(dom_test::describe_children(lone.ptr()), "\"plain\"");
  EXPECT_EQ(a->parent(), nullptr);
}

TEST(ElementTextContent, ListItemNumbers) {
  styled_page page(
      "<style>li { display: list-item } .sq { list-style-type: square }</style>"
      "<ol id=a><li id=a1>A<li id=a2 value=5>B<li id=a3>C</ol>"
      "<ol id=b start=10><li id=b1>A</li><li id=b2 value=5>B</li><div id=bp>gap</div><li id=b3>C</li><li id=b4 class=sq>D</li></ol>"
      "<ol id=c start=2147483647><li id=c1>A<li id=c2>B<li id=c3 value=2147483647>C</ol>"
      "<ol id=d start=-2147483648><li id=d1 value=-5>A</ol>");
  page.style_all();
  struct row {
    const char* id;
    int32_t number;
  } rows[] = {
      {"a1", 1}, {"a2", 5}, {"a3", 6}, {"b1", 10}, {"b2", 14}, {"b3", 10}, {"b4", 10},
      {"c1", 2147483647}, {"c2", 2147483647}, {"c3", 2147483647}, {"d1", -2147483647 - 1},
  };
  for (const row& r : rows) EXPECT_EQ(page.at(r.id)->list_item_number(), r.number) << r.id;

  // A changed "value" is seen by the items after it.
  page.at("a2")->set_attribute(html::attribute::id_value, u"20", page.view.ptr());
  EXPECT_EQ(page.at("a3")->list_item_number(), 21);
  page.at("a2")->remove_attribute(html::attribute::id_value, page.view.ptr());
  EXPECT_EQ(page.at("a3")->list_item_number(), 3);
  EXPECT_EQ(dom_test::build_element("li")->list_item_number(), 0);
}

TEST(ElementTextContent, NumberingALongListInOrderIsLinear) {
  std::string markup = "<style>li { display: list-item }</style><ol id=l>";
  constexpr int count = 20000;
  for (int i = 0; i < count; ++i) markup += "<li>x";
  styled_page page(markup + "</ol>");
  page.style_all();
  html::element* list = page.at("l");
  int32_t last = 0;
  for (int i = 0; i < list->child_count(); ++i) {
    html::node* n = list->child(i).ptr();
    if (n->is_element()) last = static_cast<html::element*>(n)->list_item_number();
  }
  EXPECT_EQ(last, count);
}

}  // namespace
