#include "html/dom/document_fragment.h"

#include <gtest/gtest.h>

#include <string>

#include "dom_fixture.h"
#include "element_fixture.h"
#include "html/dom/element_class.h"
#include "html/markup/tags.h"
#include "html/dom/text.h"
#include "support/strings.h"
#include "tree_invariants.h"
#include "support/small_stack.h"

namespace html {
namespace {

using dom_test::build_element;
using dom_test::build_nodes;
using dom_test::describe_children;
using dom_test::tree_is_sound;

using fragment_handle = tool::handle<document_fragment>;
using detached_handle = tool::handle<detached_element>;

using test_support::str;

detached_handle make_detached(uint32_t t = tag::id_div) { return detached_handle(new detached_element(t)); }

// A fragment holding the nodes of the description.
fragment_handle make_fragment(const char* description) {
  fragment_handle f(new document_fragment());
  for (const node_handle& n : build_nodes(description)) f->append_child(n, nullptr);
  return f;
}

TEST(DocumentFragment, IdentifiesItselfAsAFragment) {
  fragment_handle f = make_fragment("p#a");
  EXPECT_EQ(str(f->get_type_name()), "html.document_fragment");
  for (const void* id : {document_fragment::fragment_type_id(), detached_element::detached_type_id(),
                         element::element_type_id(), node::node_type_id()})
    EXPECT_TRUE(f->is_of_type(id));
  EXPECT_FALSE(f->is_of_type(block::block_type_id()));
  EXPECT_EQ(f->tag_id(), uint32_t(tag::id_fragment));
  EXPECT_EQ(f->get_node_type(), node::type_fragment);
  EXPECT_EQ(str(f->get_debug_name().to_slice()), "DocumentFragment");
  EXPECT_TRUE(f->is_document_fragment() && f->is_fragment_root());
  EXPECT_EQ(f->get_layout_kind(), 18);
  // Never connected, holding children or linked to a parent.
  element_handle holder = build_element("template");
  f->set_parent_link(holder.ptr());
  f->set_index(0);
  EXPECT_FALSE(f->is_connected());
}

TEST(DetachedElement, IsNeverLaidOutWhateverItsClass) {
  detached_handle e = make_detached();
  EXPECT_EQ(str(e->get_type_name()), "html.detached_element");
  EXPECT_TRUE(e->is_of_type(element::element_type_id()));
  EXPECT_FALSE(e->is_of_type(document_fragment::fragment_type_id()));
  EXPECT_FALSE(e->is_fragment_root() || e->is_document_fragment());
  e->reclass(block_vertical::instance());
  EXPECT_EQ(e->get_layout_kind(), 18);
  EXPECT_EQ(e->get_node_type(), node::type_element);
}

TEST(DetachedElement, AppendingAFragmentMovesItsChildrenAndEmptiesIt) {
  detached_handle e = make_detached();
  e->append_child(build_element("span#first"), nullptr);
  fragment_handle f = make_fragment("p#a \"t\" p#b");
  e->append_child(f, nullptr);
  EXPECT_EQ(describe_children(e.ptr()), "span#first p#a \"t\" p#b");
  EXPECT_FALSE(f->has_child_nodes());
  EXPECT_EQ(f->parent(), nullptr);
  EXPECT_EQ(e->children[1]->get_index(), 1);
  EXPECT_EQ(e->children[3]->get_index(), 3);
  EXPECT_TRUE(tree_is_sound(e.ptr()));
}

TEST(DetachedElement, AFragmentAppendedToAFragmentStaysWhole) {
  fragment_handle outer = make_fragment("i");
  fragment_handle inner = make_fragment("b u");
  outer->append_child(inner, nullptr);
  EXPECT_EQ(outer->child_count(), 2);
  EXPECT_EQ(outer->children[1].ptr(), inner.ptr());
  EXPECT_EQ(describe_children(inner.ptr()), "b u");
}

TEST(DetachedElement, AChildOfAnotherElementLeavesItFirst) {
  element_handle old_parent = build_element("div(p#a p#b p#c)");
  node_handle b = old_parent->children[1];
  detached_handle e = make_detached();
  e->append_child(b, nullptr);
  EXPECT_EQ(describe_children(old_parent.ptr()), "p#a p#c");
  EXPECT_EQ(describe_children(e.ptr()), "p#b");
  EXPECT_TRUE(tree_is_sound(old_parent.ptr()));
  EXPECT_TRUE(tree_is_sound(e.ptr()));

  // Appending a child again moves it to the end.
  e->append_child(build_element("p#d"), nullptr);
  e->append_child(b, nullptr);
  EXPECT_EQ(describe_children(e.ptr()), "p#d p#b");
  EXPECT_TRUE(tree_is_sound(e.ptr()));
}

TEST(DetachedElement, InsertionTellsTheViewNothing) {
  dom_test::recording_view v;
  detached_handle e = make_detached();
  e->append_child(build_element("p"), &v);
  e->append_child(build_element("i"), &v);
  EXPECT_EQ(v.take(), "");
  EXPECT_EQ(describe_children(e.ptr()), "p i");
}

TEST(DetachedElement, InsertionThatWouldMakeACycleIsRefused) {
  fragment_handle f = make_fragment("div#top(div#mid)");
  auto* top = static_cast<element*>(f->children[0].ptr());
  auto* mid = static_cast<element*>(top->children[0].ptr());
  detached_handle low = make_detached();
  mid->append_child(low, nullptr);
  std::string before = dom_test::describe(f.ptr());

  struct {
    const char* name;
    node* child;
  } cases[] = {{"itself", low.ptr()}, {"its parent", mid}, {"its grandparent", top},
               {"the fragment holding it", f.ptr()}};
  for (auto& c : cases) {
    low->append_child(node_handle(c.child), nullptr);
    EXPECT_EQ(dom_test::describe(f.ptr()), before) << c.name;
    EXPECT_FALSE(low->has_child_nodes()) << c.name;
  }
  EXPECT_TRUE(tree_is_sound(f.ptr()));
}

TEST(DocumentFragment, TakeChildrenHandsThemOverUnlinked) {
  fragment_handle f = make_fragment("p#a p#b");
  node_list out;
  out.push(node_handle(new text(tool::wchars(u"kept"))));
  EXPECT_TRUE(f->take_children(out));
  ASSERT_EQ(out.length(), 2u);
  for (const node_handle& n : out) {
    EXPECT_EQ(n->parent(), nullptr);
    EXPECT_EQ(n->get_layout_parent(), nullptr);
    EXPECT_EQ(n->get_index(), -1);
  }
  // The fragment holds what out held.
  EXPECT_EQ(describe_children(f.ptr()), "\"kept\"");
}

TEST(DetachedElement, RemovingANodeThatIsNotAChildChangesNothing) {
  detached_handle e = make_detached();
  for (const node_handle& n : build_nodes("p#a p#b")) e->append_child(n, nullptr);
  element_handle stranger = build_element("p#x");
  EXPECT_FALSE(e->remove_child_node(stranger.ptr(), false, nullptr));
  EXPECT_EQ(describe_children(e.ptr()), "p#a p#b");

  EXPECT_TRUE(e->remove_child_node(e->children[0].ptr(), true, nullptr));
  EXPECT_EQ(describe_children(e.ptr()), "p#b");
  EXPECT_EQ(e->children[0]->get_index(), 0);
}

TEST(DetachedElement, DeepChainsMoveAndAreRefusedWithoutRecursion) {
  test_support::run_on_small_stack([] {
    fragment_handle f(new document_fragment());
    detached_handle top = make_detached();
    element* bottom = element_fixture::chain_below(top.ptr(), test_support::deep_chain_levels);
    f->append_child(top, nullptr);
    detached_handle target = make_detached();
    target->append_child(f, nullptr);
    EXPECT_EQ(target->children[0].ptr(), top.ptr());
    // The bottom of the chain cannot take its own top.
    detached_handle low = make_detached();
    bottom->append_child(low, nullptr);
    low->append_child(top, nullptr);
    EXPECT_FALSE(low->has_child_nodes());
    EXPECT_EQ(top->parent(), target.ptr());
  }, test_support::deep_chain_stack);
}

}  // namespace
}  // namespace html
