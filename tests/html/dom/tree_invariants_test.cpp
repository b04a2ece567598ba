// The test helpers themselves: descriptions read back as written, dumps show indexes and links,
// and the tree check accepts the states the tree may be in on purpose and reports real faults.
#include "html/dom/tree_invariants.h"

#include <gtest/gtest.h>

#include "html/style/css_content.h"
#include "html/dom/dom_fixture.h"
#include "html/dom/document_fragment.h"
#include "html/markup/tags.h"
#include "html/dom/text.h"

namespace {

using dom_test::build_element;
using dom_test::describe;
using dom_test::tree_faults;
using html::element;
using html::element_handle;
using html::node_handle;

TEST(DomFixture, descriptions_read_back_as_written) {
  const char* cases[] = {
      "div",
      "div#root(p.x(\"one\") \"two\" !\"note\" span[title=\"a b\"])",
      "ul(li(\"a \\\"quoted\\\" \\\\ text\") li#b.c.d)",
      "p[class=\" \"]",
      "div(div(div(\"\")))",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    node_handle n = dom_test::build(c);
    EXPECT_EQ(describe(n.ptr()), c);
    EXPECT_TRUE(dom_test::tree_is_sound(n.ptr()));
  }
  EXPECT_THROW(dom_test::build("div("), std::invalid_argument);
  EXPECT_THROW(dom_test::build("nosuchtag"), std::invalid_argument);
  EXPECT_THROW(dom_test::build("p p"), std::invalid_argument);
}

TEST(DomFixture, dump_shows_indexes_links_and_numbering) {
  element_handle root = build_element("div#r(p#a(\"x\") \"t\" span)");
  EXPECT_EQ(dom_test::dump(root.ptr()),
            "div#r i=-1\n"
            "  p#a i=0 e=?\n"
            "    \"x\" i=0\n"
            "  \"t\" i=1\n"
            "  span i=2 e=?\n");
  root->renumber_children();
  root->set_text(tool::ustring(u"only"), nullptr);
  EXPECT_EQ(dom_test::dump(root.ptr()),
            "div#r i=-1\n"
            "  \"only\" i=-1 unlinked\n");
}

TEST(TreeInvariants, sound_trees_and_allowed_states_pass) {
  element_handle root = build_element("div(p(\"a\" b) \"c\" span)");
  EXPECT_EQ(tree_faults(root.ptr()), "");
  EXPECT_TRUE(root->has_flag(html::flag::children_numbered)) << "the check numbers stale children";

  // set_text without a view: the new text is linked on the next attach.
  element* p = static_cast<element*>(root->child(0).ptr());
  p->set_text(tool::ustring(u"new"), nullptr);
  EXPECT_EQ(tree_faults(root.ptr()), "");

  // A synthetic-structure element keeps the element indexes of its children unnumbered.
  element* span = static_cast<element*>(root->child(2).ptr());
  span->internal_flags |= html::flag::synthetic_structure;
  span->append_child(dom_test::build("b"), nullptr);
  span->append_child(dom_test::build("i"), nullptr);
  static_cast<element*>(span->child(1).ptr())->element_index_value = 7;
  EXPECT_EQ(tree_faults(root.ptr()), "");

  // A template's content fragment: linked to the template with index -2.
  element* tmpl = static_cast<element*>(root->child(0).ptr());
  tmpl->tag = html::tag::id_template;
  tmpl->attach_template_content();
  ASSERT_TRUE(tmpl->template_content());
  EXPECT_EQ(tmpl->template_content()->get_index(), -2);
  // Generated content: linked to its owner with index -1.
  span->get_css_content()->before = build_element("b(\"gen\")");
  span->generated()->before->set_parent_link(span);
  EXPECT_EQ(tree_faults(root.ptr()), "");

  // A removed element keeps a link to its former parent's document with index -1.
  element_handle removed = build_element("p");
  removed->set_parent_link(root.ptr());
  EXPECT_EQ(tree_faults(removed.ptr()), "");
}

TEST(TreeInvariants, faults_are_reported) {
  struct {
    const char* name;
    void (*spoil)(element& root);
    const char* expected;
  } cases[] = {
      {"wrong node index", [](element& r) { r.child(1)->set_index(5); }, "child 1 of div: node index 5\n"},
      {"wrong node index under synthetic structure",
       [](element& r) {
         r.internal_flags |= html::flag::synthetic_structure;
         r.child(0)->set_index(1);
       },
       "child 0 of div: node index 1\n"},
      {"wrong parent link",
       [](element& r) { r.child(0)->set_parent_link(static_cast<element*>(r.child(2).ptr())); },
       "child 0 of div: parent link is span\n"},
      {"text without link but with an index", [](element& r) { r.child(1)->clear_links(), r.child(1)->set_index(1); },
       "child 1 of div: parent link is null\n"},
      {"stale element index on numbered children",
       [](element& r) {
         r.renumber_children();
         static_cast<element*>(r.child(2).ptr())->element_index_value = 0;
       },
       "element child 1 of div: element index 0\n"},
      {"held twice",
       [](element& r) { static_cast<element*>(r.child(2).ptr())->children.push(r.child(0)); },
       "child 0 of span: p is held by two arrays\n"},
      {"detached root with an index", [](element& r) { r.set_index(3); }, "detached root div has index 3\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    element_handle root = build_element("div(p \"t\" span)");
    c.spoil(*root);
    EXPECT_EQ(tree_faults(root.ptr()), c.expected);
    // Leave no node held twice: the tree must come apart when released.
    for (const node_handle& child : root->children)
      if (child->is_element()) static_cast<element*>(child.ptr())->children.clear();
  }
}

TEST(TreeInvariants, a_cycle_is_reported_and_the_walk_ends) {
  element_handle root = build_element("div(p(span))");
  element* span = static_cast<element*>(dom_test::node_at(root.ptr(), {0, 0}));
  span->children.push(node_handle(root.ptr()));
  EXPECT_EQ(tree_faults(root.ptr()), "child 0 of span: div is an ancestor (cycle)\n");
  span->children.clear();
}

}  // namespace
