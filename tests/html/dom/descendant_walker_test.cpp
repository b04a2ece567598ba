#include "html/dom/descendant_walker.h"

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

std::string walk_descendants(descendant_walker& w, const char* skip_after = "") {
  return element_fixture::walk_labels(w, label, skip_after);
}

TEST(DescendantWalker, WalksInDocumentOrderWithOneShotSkips) {
  element_handle top = build_element("div(div#r(p#a(i#a1) \"t\" p#b(i#b1)) p#after)");
  element* root = by_id(top.ptr(), "r");
  struct {
    const char* name;
    const char* preset;
    const char* skip_after;
    const char* expected;
  } cases[] = {
      {"plain", nullptr, "", "p#a i#a1 p#b i#b1"},
      {"skip after a, once", nullptr, "p#a", "p#a p#b i#b1"},
      {"preset to a starts inside it", "a", "", "i#a1 p#b i#b1"},
      {"preset to a leaf", "a1", "", "p#b i#b1"},
  };
  for (auto& c : cases) {
    descendant_walker w(root);
    if (c.preset) w.current = by_id(top.ptr(), c.preset);
    EXPECT_EQ(walk_descendants(w, c.skip_after), c.expected) << c.name;
    element* e = nullptr;
    EXPECT_FALSE(w.next(e)) << c.name << ": stays at its end";
  }
}

TEST(DescendantWalker, AnElementWithoutElementChildrenYieldsNothing) {
  element_handle root = build_element("div(\"text\")");
  descendant_walker w(root.ptr());
  element* e = nullptr;
  EXPECT_FALSE(w.next(e));
}

TEST(DescendantWalker, DeepChainsWalkWithoutRecursion) {
  test_support::run_on_small_stack([] {
    element_handle root = build_element("div");
    element_fixture::chain_below(root.ptr(), test_support::deep_chain_levels);
    descendant_walker w(root.ptr());
    int count = 0;
    element* e = nullptr;
    while (w.next(e)) ++count;
    EXPECT_EQ(count, test_support::deep_chain_levels);
  }, test_support::deep_chain_stack);
}

}  // namespace
}  // namespace html
