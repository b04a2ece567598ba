#include "html/dom/element_walker.h"

#include <gtest/gtest.h>

#include <string>

#include "dom_fixture.h"
#include "element_fixture.h"
#include "support/small_stack.h"

namespace html {
namespace {

using dom_test::build_element;
using dom_test::by_id;
using dom_test::label;

// The root and a sibling after it, so that walks can be seen not to leave the root.
struct walker_fixture {
  element_handle top = build_element(
      "div(div#r(div#a(div#a1 \"t\" div#a2(div#a21)) \"u\" div#b !\"c\" div#c(div#c1)) div#after)");
  element* root = by_id(top.ptr(), "r");
  element* at(const char* id) { return by_id(top.ptr(), id); }
};

// Every element the walker yields, by label.
std::string walk_elements(element_walker& w) {
  std::string out;
  element* e = nullptr;
  while (w.next(e)) out += (out.empty() ? "" : " ") + label(e);
  return out;
}

bool is_named(element* e, const char* id) { return label(e) == std::string("div#") + id; }

TEST(TreeSteps, StepsInBothOrdersStayUnderTheRoot) {
  walker_fixture f;
  struct {
    element* (*step)(element*, element*);
    const char* from;
    const char* expected;
  } cases[] = {
      {next_element_in_order, "a", "div#a1"},      {next_element_in_order, "a1", "div#a2"},
      {next_element_in_order, "a21", "div#b"},     {next_element_in_order, "c1", "null"},
      {next_element_in_order, "r", "div#a"},       {next_element_after, "a", "div#b"},
      {next_element_after, "a21", "div#b"},        {next_element_after, "c", "null"},
      {next_element_after, "r", "null"},           {previous_element_before, "b", "div#a"},
      {previous_element_before, "a1", "null"},     {previous_element_before, "r", "null"},
      {previous_element_in_mirror_order, "c", "div#c1"}, {previous_element_in_mirror_order, "a21", "div#a1"},
      {previous_element_in_mirror_order, "a1", "null"},
  };
  for (auto& c : cases) EXPECT_EQ(label(c.step(f.at(c.from), f.root)), c.expected) << "from " << c.from;
}

TEST(TreeSteps, NodeStepsPassOverSubtreesAndSeeEveryNodeKind) {
  walker_fixture f;
  EXPECT_TRUE(next_node_after(f.at("a"), f.root)->is_text());
  EXPECT_TRUE(next_node_after(f.at("a1"), f.root)->is_text());
  EXPECT_EQ(next_node_after(f.at("a21"), f.root), f.root->children[1].ptr());
  EXPECT_TRUE(previous_node_before(f.at("c"), f.root)->is_comment());
  EXPECT_EQ(previous_node_before(f.at("a1"), f.root), nullptr);
  // The last descendant has nothing after it, though the root has a next sibling.
  EXPECT_EQ(next_node_after(f.at("c1"), f.root), nullptr);
  EXPECT_EQ(next_node_after(f.root, f.root), nullptr);
}

TEST(ElementWalker, WalksForwardsAndBackwardsAndStartsOverAtTheEnd) {
  walker_fixture f;
  element_walker forward(nullptr, f.root);
  EXPECT_EQ(walk_elements(forward), "div#a div#a1 div#a2 div#a21 div#b div#c div#c1");
  EXPECT_EQ(forward.state, element_walker::not_started);
  EXPECT_EQ(walk_elements(forward), "div#a div#a1 div#a2 div#a21 div#b div#c div#c1");

  element_walker backward(nullptr, f.root);
  backward.forward = false;
  EXPECT_EQ(walk_elements(backward), "div#c div#c1 div#b div#a div#a2 div#a21 div#a1");
}

TEST(ElementWalker, FiltersSkipSubtreesOrPassOverSingleElements) {
  walker_fixture f;
  const char* skipped = "a";
  element_walker::filter skip_named = [](void* user, element* e) { return is_named(e, static_cast<const char*>(user)); };
  element_walker::filter only_leaves = [](void*, element* e) { return !e->get_first_element_child(); };
  element_walker::filter everything = [](void*, element*) { return true; };
  struct {
    const char* name;
    element_walker::filter accept, skip;
    bool do_not_enter;
    const char* expected;
  } cases[] = {
      {"skip takes the subtree", {}, skip_named, false, "div#b div#c div#c1"},
      {"a refused element's subtree is walked", only_leaves, {}, false, "div#a1 div#a21 div#b div#c1"},
      {"do not enter yielded elements", everything, {}, true, "div#a div#b div#c"},
      {"do not enter passes refused ones", only_leaves, {}, true, "div#a1 div#a21 div#b div#c1"},
  };
  for (auto& c : cases) {
    element_walker w(const_cast<char*>(skipped), f.root, c.accept, c.skip, c.do_not_enter);
    EXPECT_EQ(walk_elements(w), c.expected) << c.name;
  }
}

TEST(ElementWalker, APresetCurrentElementStartsTheWalkAfterIt) {
  walker_fixture f;
  element_walker w(nullptr, f.root);
  w.current = f.at("a2");
  EXPECT_EQ(walk_elements(w), "div#a21 div#b div#c div#c1");
}

TEST(ElementWalker, ARootWithoutElementChildrenEndsAtOnce) {
  element_handle root = build_element("div(\"only text\" !\"and a comment\")");
  element_walker w(nullptr, root.ptr());
  element* e = nullptr;
  EXPECT_FALSE(w.next(e));
  EXPECT_FALSE(w.next(e));
}

TEST(ElementWalker, AYieldedElementRemovedFromTheTreeEndsTheWalk) {
  walker_fixture f;
  element_walker w(nullptr, f.root);
  element* e = nullptr;
  ASSERT_TRUE(w.next(e));
  ASSERT_TRUE(w.next(e));
  EXPECT_EQ(label(e), "div#a1");
  e->remove_from_parent(true, nullptr);
  // Held by the walker, it is still readable; with no parent there is nothing after it.
  EXPECT_EQ(label(e), "div#a1");
  EXPECT_FALSE(w.next(e));
}

TEST(ElementWalker, DeepChainsWalkWithoutRecursion) {
  test_support::run_on_small_stack([] {
    element_handle root = build_element("div");
    element* bottom = element_fixture::chain_below(root.ptr(), test_support::deep_chain_levels);
    for (bool forward : {true, false}) {
      element_walker w(nullptr, root.ptr());
      w.forward = forward;
      int count = 0;
      element* e = nullptr;
      while (w.next(e)) ++count;
      EXPECT_EQ(count, test_support::deep_chain_levels) << (forward ? "forwards" : "backwards");
    }
    EXPECT_EQ(next_element_after(bottom, root.ptr()), nullptr);
    EXPECT_EQ(previous_node_before(bottom, root.ptr()), nullptr);
  }, test_support::deep_chain_stack);
}

}  // namespace
}  // namespace html
