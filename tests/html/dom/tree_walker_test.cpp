// The resumable walker: forward and backward order, the one-shot skip, a preset start and the
// start over after the end.
#include "html/dom/tree_walker.h"

#include <gtest/gtest.h>

#include <string>

#include "dom_fixture.h"

namespace html {
namespace {

using dom_test::build_element;
using dom_test::by_id;
using dom_test::label;

// Drains the walker by calling next until it returns false, joining element labels with spaces and
// writing every text node as "text".
std::string walk(tree_walker& w, const char* skip_after = "") {
  std::string out;
  node_handle n;
  while (w.next(n)) {
    out += (out.empty() ? "" : " ") + (n->is_element() ? label(static_cast<element*>(n.ptr())) : "text");
    // Set between two calls, so it acts on the step that leaves this node: after p#a the walk goes
    // to p#b, passing over i#a1.
    if (n->is_element() && label(static_cast<element*>(n.ptr())) == skip_after) w.skip_children = true;
  }
  return out;
}

TEST(TreeWalker, WalksTheSubtreeInBothDirectionsWithOneShotSkips) {
  // p#after lies outside r, so a walk that ran past its root would show it.
  element_handle top = build_element("div(div#r(p#a(i#a1) p#b) p#after)");
  element* root = by_id(top.ptr(), "r");
  struct {
    const char* name;
    // When false, siblings come last to first, yet a parent still precedes its children: p#b, p#a,
    // i#a1.
    bool forward;
    const char* preset;
    const char* skip_after;
    const char* expected;
  } cases[] = {
      {"forward", true, nullptr, "", "p#a i#a1 p#b"},
      {"forward, skipping a's children", true, nullptr, "p#a", "p#a p#b"},
      {"backward", false, nullptr, "", "p#b p#a i#a1"},
      {"preset start is produced first", true, "a1", "", "i#a1 p#b"},
  };
  for (const auto& c : cases) {
    tree_walker w(root, c.preset ? by_id(top.ptr(), c.preset) : nullptr);
    w.forward = c.forward;
    EXPECT_EQ(walk(w, c.skip_after), c.expected) << c.name;
    EXPECT_EQ(w.state, tree_walker::state_start) << c.name;
  }
}

TEST(TreeWalker, StartsOverAfterTheEndAndSkipsNothingOnALeaflessRoot) {
  element_handle root = build_element("div(p#a \"t\")");
  tree_walker w(root.ptr());
  EXPECT_EQ(walk(w), "p#a text");
  // The same walker is reused without a reset.
  EXPECT_EQ(walk(w), "p#a text");
  element_handle empty = build_element("div");
  // The root itself is not produced, so one without children gives nothing.
  tree_walker none(empty.ptr());
  EXPECT_EQ(walk(none), "");
}

}  // namespace
}  // namespace html
