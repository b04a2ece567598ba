#include <gtest/gtest.h>

#include "element_fixture.h"
#include "html/dom/document.h"

namespace {

using namespace element_fixture;

// b is where the outward searches start; a comes before it, c after; c holds a document.
struct search_tree {
  search_tree() {
    root = tree(
        "div#root(div#a(p#a1[for=f] div#x)"
        "         div#b(div#b1[for=f](div#x))"
        "         div#c[for=f][name=n])");
    doc = new html::document(tool::wchars(u"about:blank"), html::tag::id_html);
    doc->append_child(tree("td#d"), nullptr);
    find(root, "c")->append_child(doc, nullptr);
  }
  element* operator[](std::string_view id) const { return find(root, id); }
  handle<element> root;
  handle<element> doc;
};

TEST(ElementSearches, by_id_in_document_order) {
  search_tree t;
  element* root = t.root.ptr();
  EXPECT_EQ(root->find_by_id_in_subtree(u"x", false, true), t["a"]->get_last_element_child());
  EXPECT_EQ(root->find_by_id_in_subtree(u"a", false, true), t["a"]);
  EXPECT_EQ(root->find_by_id_in_subtree(u"root", false, true), nullptr);
  EXPECT_EQ(root->find_by_id_in_subtree(u"root", true, true), root);
  EXPECT_EQ(t["b"]->find_by_id(u"x"), t["b1"]->get_first_element_child());
  EXPECT_EQ(root->find_by_id_in_subtree(u"d", false, true), nullptr);
  EXPECT_EQ(root->find_by_id_in_subtree(u"d", false, false), t.doc->get_first_element_child());
  // Only an element that has the attribute matches the empty id.
  EXPECT_EQ(root->find_by_id(u""), nullptr);
}

TEST(ElementSearches, by_tag) {
  search_tree t;
  element* root = t.root.ptr();
  EXPECT_EQ(root->find_by_tag(html::tag::id_p, false, true), t["a1"]);
  EXPECT_EQ(root->find_by_tag(html::tag::id_td, false, true), nullptr);
  EXPECT_EQ(root->find_by_tag(html::tag::id_td, false, false), t.doc->get_first_element_child());
  EXPECT_EQ(root->find_by_tag(html::tag::id_div, true, true), root);
  t["b1"]->tag = 0xFFFFFFFFu;
  EXPECT_EQ(root->find_by_tag(0xFFFFFFFEu, false, true), t["b1"]);
}

TEST(ElementSearches, for_attribute_searches_outward_from_the_start) {
  search_tree t;
  // Without an excluded child the start's own descendants are not searched: climbing to the
  // root finds the subtree before the start first.
  EXPECT_EQ(t["b"]->find_by_for_attribute(u"f", nullptr), t["a1"]);
  // With itself excluded the start searches its own subtree and does not climb.
  EXPECT_EQ(t["b"]->find_by_for_attribute(u"f", t["b"]), t["b1"]);
  EXPECT_EQ(t["a1"]->find_by_for_attribute(u"f", nullptr), t["a1"]);
  EXPECT_EQ(t.root->find_by_for_attribute(u"f", t["a"]), t["b1"]);
  EXPECT_EQ(t["b"]->find_by_for_attribute(u"nothing", nullptr), nullptr);
}

TEST(ElementSearches, id_excluding_matches_names_only_when_asked) {
  search_tree t;
  EXPECT_EQ(t["b1"]->find_by_id_excluding(u"a", nullptr, false), t["a"]);
  EXPECT_EQ(t["b"]->find_by_id_excluding(u"n", nullptr, false), nullptr);
  EXPECT_EQ(t["b"]->find_by_id_excluding(u"n", nullptr, true), t["c"]);
}

}  // namespace
