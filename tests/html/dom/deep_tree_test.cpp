// A chain of elements far deeper than the stack allows for one frame per level: built, walked,
// moved, cloned, compared, searched, read as text, disposed and released. The work runs on a
// thread with a small stack, less than the chain's smallest frames take, so any walk that
// recurses once per level overflows. LeakSanitizer at exit checks that it was all freed.
#include <gtest/gtest.h>

#include "html/markup/attribute_names.h"
#include "html/dom/document.h"
#include "html/dom/dom_fixture.h"
#include "html/markup/tags.h"
#include "html/dom/text.h"
#include "html/dom/tree_invariants.h"
#include "support/small_stack.h"

namespace {

using html::element;
using html::element_handle;
using html::node;
using html::node_handle;
using test_support::run_on_small_stack;

constexpr int depth = test_support::deep_chain_levels;

// Appends a chain of `levels` DIV elements below e; answers the deepest.
element* appended_chain(element* e, int levels) {
  for (int i = 0; i < levels; ++i) {
    element_handle child(new element(html::tag::id_div));
    e->append_child(child, nullptr);
    e = child.ptr();
  }
  return e;
}

void build_walk_copy_and_release() {
  tool::handle<dom_test::recording_view> v(new dom_test::recording_view());
  tool::handle<html::document> doc(new html::document(tool::wchars(u"file:///deep.htm"), html::tag::id_html));
  doc->attach_view(v.ptr());
  element_handle top(new element(html::tag::id_body));
  doc->append_child(top, nullptr);
  element* leaf = appended_chain(top.ptr(), depth);
  leaf->attributes.set(html::attribute::id_id, tool::ustring(u"leaf"));
  leaf->append_child(node_handle(new html::text(tool::wchars(u"deep text"))), nullptr);

  // Walks down by first children and up by parent links.
  int down = 0;
  for (node* n = top->get_first_child(); n && n->is_element(); n = n->get_first_child()) ++down;
  EXPECT_EQ(down, depth);
  int up = 0;
  for (element* e = leaf; e != top.ptr(); e = e->parent()) ++up;
  EXPECT_EQ(up, depth);
  EXPECT_EQ(leaf->get_owner_document(), doc.ptr());
  EXPECT_EQ(leaf->get_document_view(), v.ptr());
  EXPECT_TRUE(leaf->is_inside(doc.ptr(), false));
  EXPECT_TRUE(doc->contains(leaf));
  EXPECT_EQ(leaf->get_next_sibling(), nullptr);
  EXPECT_EQ(leaf->element_index(), 0);
  EXPECT_TRUE(dom_test::tree_is_sound(doc.ptr()));

  // Searches and text.
  EXPECT_EQ(doc->find_by_uid(leaf->uid()), leaf);
  EXPECT_EQ(doc->find_element_by_uid(leaf->child(0)->uid()), nullptr) << "a text is no element";
  EXPECT_EQ(doc->find_by_uid(leaf->child(0)->uid()), leaf->child(0).ptr());
  EXPECT_EQ(doc->find_by_uid(12345), nullptr);
  EXPECT_EQ(doc->get_text(), tool::ustring(u"deep text"));

  // Moving the chain re-attaches the whole subtree.
  element_handle holder(new element(html::tag::id_div));
  holder->append_child(top, nullptr);
  EXPECT_EQ(leaf->get_owner_document(), nullptr);
  doc->append_child(top, nullptr);
  EXPECT_EQ(top->parent(), doc.ptr());
  EXPECT_EQ(holder->child_count(), 0);

  // A deep copy is equal until one leaf differs.
  element_handle copy = top->clone_element(true, true);
  EXPECT_TRUE(copy->is_equal_node(top.ptr()));
  EXPECT_TRUE(dom_test::tree_is_sound(copy.ptr()));
  element* copy_leaf = copy.ptr();
  for (node* n = copy.ptr(); n->has_child_nodes() && n->get_first_child()->is_element(); n = n->get_first_child())
    copy_leaf = static_cast<element*>(n->get_first_child());
  EXPECT_EQ(copy_leaf->get_text(), tool::ustring(u"deep text"));
  copy_leaf->set_text(tool::ustring(u"other"), nullptr);
  EXPECT_FALSE(copy->is_equal_node(top.ptr()));

  // Disposal reaches every element of the chain, and the view hears of each.
  top->dispose_node(v.ptr());
  EXPECT_TRUE(leaf->is_disposed());
  size_t disposed = 0;
  for (const std::string& entry : v->log) disposed += entry.rfind("disposed ", 0) == 0;
  EXPECT_EQ(disposed, size_t(depth) + 1);
  v->log.clear();
  EXPECT_TRUE(top->remove_from_parent(true, v.ptr()));
  EXPECT_EQ(doc->child_count(), 0);

  // Releasing the last handles frees both chains.
  tool::weak_handle<element> watch_leaf(leaf);
  tool::weak_handle<element> watch_copy_leaf(copy_leaf);
  top = nullptr;
  copy = nullptr;
  EXPECT_EQ(watch_leaf.ptr(), nullptr);
  EXPECT_EQ(watch_copy_leaf.ptr(), nullptr);
}

// Frames nested in frames: each document below is disposed as a document, on the same stack.
void dispose_nested_frames() {
  // a frame and a document to a level, so a tenth as many levels
  constexpr int levels = test_support::deep_chain_levels / 10;
  tool::handle<dom_test::recording_view> v(new dom_test::recording_view());
  tool::handle<html::document> top(new html::document(tool::wchars(u"file:///top.htm"), html::tag::id_html));
  html::document* d = top.ptr();
  for (int i = 0; i < levels; ++i) {
    element_handle frame = dom_test::build_element("frame");
    d->append_child(frame, nullptr);
    tool::handle<html::document> inner(new html::document(tool::wchars(u"file:///inner.htm"), html::tag::id_html));
    frame->append_child(inner, nullptr);
    d = inner.ptr();
  }
  tool::weak_handle<element> watch_bottom(d);
  top->dispose_node(v.ptr());
  EXPECT_EQ(d->ready_state, html::document::ready_disposed);
  EXPECT_TRUE(d->is_disposed());
  top = nullptr;
  EXPECT_EQ(watch_bottom.ptr(), nullptr);
}

TEST(DeepTree, a_chain_deeper_than_its_stack_is_handled_without_deep_recursion) {
  run_on_small_stack(build_walk_copy_and_release, test_support::deep_chain_stack);
}

TEST(DeepTree, nested_frame_documents_are_disposed_without_deep_recursion) {
  run_on_small_stack(dispose_nested_frames, test_support::deep_chain_stack);
}

}  // namespace
