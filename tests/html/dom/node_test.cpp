// Node-level answers that every node kind shares: siblings, connection, removal and the link a
// removed node keeps to its document, containment, and structural equality.
#include <gtest/gtest.h>

#include <string>

#include "html/dom/document.h"
#include "html/dom/dom_fixture.h"
#include "html/markup/tags.h"
#include "html/dom/text.h"
#include "html/dom/tree_invariants.h"

namespace {

using dom_test::build;
using dom_test::build_element;
using dom_test::by_id;
using dom_test::describe;
using dom_test::node_at;
using dom_test::recording_view;
using html::element;
using html::element_handle;
using html::node;
using html::node_handle;

tool::handle<html::document> document_with_body(const char* body) {
  tool::handle<html::document> doc(new html::document(tool::wchars(u"file:///t.htm"), html::tag::id_html));
  doc->append_child(build(body), nullptr);
  return doc;
}

std::string name(const node* n) { return n ? describe(n) : "null"; }

TEST(Node, siblings) {
  element_handle root = build_element("div(p \"t\" !\"c\" span)");
  struct {
    const char* name;
    node* n;
    const char* previous;
    const char* next;
  } cases[] = {
      {"first child", root->child(0).ptr(), "null", "\"t\""},
      {"middle text", root->child(1).ptr(), "p", "!\"c\""},
      {"comment", root->child(2).ptr(), "\"t\"", "span"},
      {"last child", root->child(3).ptr(), "!\"c\"", "null"},
      {"root", root.ptr(), "null", "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(name(c.n->get_previous_sibling()), c.previous);
    EXPECT_EQ(name(c.n->get_next_sibling()), c.next);
  }
  EXPECT_EQ(name(static_cast<element*>(root->child(3).ptr())->get_previous_element_sibling()), "p");
  EXPECT_EQ(name(static_cast<element*>(root->child(0).ptr())->get_next_element_sibling()), "span");

  // Detached: by removal, and by the death of the parent.
  node_handle removed = root->child(1);
  removed->remove_from_parent(true, nullptr);
  EXPECT_EQ(removed->get_next_sibling(), nullptr);
  EXPECT_EQ(removed->get_previous_sibling(), nullptr);
  node_handle orphan = root->child(1);
  element_handle linked_only = build_element("b");
  linked_only->set_parent_link(root.ptr());
  linked_only->set_index(0);
  root = nullptr;
  for (node* n : {orphan.ptr(), static_cast<node*>(linked_only.ptr())}) {
    SCOPED_TRACE(name(n));
    EXPECT_EQ(n->parent(), nullptr);
    EXPECT_EQ(n->get_next_sibling(), nullptr);
    EXPECT_EQ(n->get_previous_sibling(), nullptr);
  }
}

TEST(Node, siblings_renumber_stale_children_first) {
  element_handle root = build_element("div(p \"t\" span)");
  root->child(2)->set_index(0);
  EXPECT_EQ(name(root->child(2)->get_previous_sibling()), "\"t\"");
  EXPECT_TRUE(root->has_flag(html::flag::children_numbered));
}

TEST(Node, is_connected) {
  tool::handle<html::document> doc = document_with_body("body(p#a(\"t\") p#b)");
  element* body = static_cast<element*>(doc->child(0).ptr());
  element_handle a(by_id(body, "a")), b(by_id(body, "b"));
  node_handle t = a->child(0);
  element_handle generated = build_element("i");
  generated->set_parent_link(body);

  EXPECT_TRUE(body->is_connected());
  EXPECT_TRUE(t->is_connected());
  EXPECT_TRUE(generated->is_connected()) << "a parent and index -1 is connected below an element";
  EXPECT_FALSE(doc->is_connected()) << "a document without a view or a parent";
  tool::handle<recording_view> v(new recording_view());
  doc->attach_view(v.ptr());
  EXPECT_TRUE(doc->is_connected());
  EXPECT_FALSE(build("p")->is_connected());

  a->remove_from_parent(false, nullptr);
  b->remove_from_parent(true, nullptr);
  EXPECT_FALSE(a->is_connected()) << "linked to its document only";
  EXPECT_FALSE(b->is_connected());
  EXPECT_TRUE(t->is_connected()) << "still a child of the removed element";
}

TEST(Node, removal_leaves_a_link_to_the_document_unless_detached) {
  struct {
    const char* name;
    bool is_text;
    bool detach;
    bool with_view;
    bool owner_is_document;
    bool disposed;
  } cases[] = {
      {"element, kept, no view", false, false, false, true, false},
      {"element, kept, view", false, false, true, true, false},
      {"element, disposed, no view", false, true, false, false, false},
      {"element, disposed, view", false, true, true, false, true},
      {"text, kept, no view", true, false, false, true, false},
      {"text, kept, view", true, false, true, true, false},
      {"text, detached, view", true, true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tool::handle<html::document> doc = document_with_body("body(p#a(\"t\") \"u\" p#b)");
    tool::handle<recording_view> v(new recording_view());
    element* body = static_cast<element*>(doc->child(0).ptr());
    node_handle n = c.is_text ? body->child(1) : node_handle(by_id(body, "a"));
    EXPECT_TRUE(n->remove_from_parent(c.detach, c.with_view ? v.ptr() : nullptr));
    EXPECT_EQ(n->get_owner_document(), c.owner_is_document ? doc.ptr() : nullptr);
    EXPECT_EQ(n->parent(), c.owner_is_document ? static_cast<element*>(doc.ptr()) : nullptr);
    EXPECT_EQ(n->get_index(), -1);
    EXPECT_FALSE(n->is_connected());
    if (!c.is_text) {
      EXPECT_EQ(static_cast<element*>(n.ptr())->is_disposed(), c.disposed);
    }
    EXPECT_EQ(body->child_count(), 2);
    EXPECT_TRUE(dom_test::tree_is_sound(doc.ptr()));
  }
}

TEST(Node, a_removed_node_can_be_removed_again_and_reinserted) {
  tool::handle<html::document> doc = document_with_body("body(p#a p#b)");
  element* body = static_cast<element*>(doc->child(0).ptr());
  element_handle a(by_id(body, "a"));
  a->remove_from_parent(false, nullptr);
  EXPECT_TRUE(a->remove_from_parent(false, nullptr)) << "the document link is a parent, outside its children";
  EXPECT_EQ(describe(doc.ptr()), "html(body(p#b))");
  body->insert_child_at(1, a, nullptr);
  EXPECT_EQ(describe(doc.ptr()), "html(body(p#b p#a))");
  EXPECT_TRUE(dom_test::tree_is_sound(doc.ptr()));
}

TEST(Node, containment_follows_the_parent_chain) {
  element_handle root = build_element("div(p#a(b#x(\"t\")) span#s)");
  element* a = by_id(root.ptr(), "a");
  element* x = by_id(root.ptr(), "x");
  node* t = node_at(root.ptr(), {0, 0, 0});
  struct {
    const char* name;
    const node* n;
    const node* ancestor;
    bool include_self;
    bool inside;
  } cases[] = {
      {"text in its grandparent", t, a, false, true},
      {"text in the root", t, root.ptr(), false, true},
      {"element in itself, self included", x, x, true, true},
      {"element in itself, self excluded", x, x, false, false},
      {"element in a sibling branch", x, by_id(root.ptr(), "s"), false, false},
      {"ancestor in its descendant", a, x, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.n->is_inside(c.ancestor, c.include_self), c.inside);
  }
  EXPECT_TRUE(root->contains(t));
  EXPECT_FALSE(x->contains(x));
  EXPECT_FALSE(x->contains(nullptr));
}

TEST(Node, structural_equality) {
  struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"div(p(\"x\") \"y\")", "div(p(\"x\") \"y\")", true},
      {"div(p(\"x\"))", "div(p(\"z\"))", false},
      {"div(p)", "div(span)", false},
      {"div(p)", "div(p p)", false},
      {"p#a", "p#b", false},
      {"p#a.k", "p#a", true},
      {"p[key=k]", "p[key=k][title=t]", true},
      {"p[name=n]", "p[name=m]", false},
      {"button[value=v]", "button[value=w]", false},
      {"span[value=v]", "span[value=w]", true},
      {"!\"one\"", "!\"two\"", true},
      {"!\"one\"", "\"text\"", false},
      {"!\"\"", "\"\"", true},
      {"\"x\"", "p", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    node_handle a = build(c.a), b = build(c.b);
    EXPECT_EQ(a->is_equal_node(b.ptr()), c.equal);
    EXPECT_EQ(b->is_equal_node(a.ptr()), c.equal);
  }
}

}  // namespace
