#include "html/dom/child_walker.h"

#include <gtest/gtest.h>

#include <string>

#include "dom_fixture.h"

namespace html {
namespace {

using dom_test::build_element;
using dom_test::label;

std::string walk_children(child_walker& w) {
  std::string out;
  element* e = nullptr;
  while (w.next(e)) out += (out.empty() ? "" : " ") + label(e);
  return out;
}

TEST(ChildWalker, YieldsTheElementChildrenThatTheFiltersLetThrough) {
  element_handle root = build_element("div(p#a \"t\" p#b(i#b1) !\"c\" p#c)");
  child_walker::filter second = [](void*, element*& e) { return label(e) == "p#b"; };
  child_walker::filter all = [](void*, element*&) { return true; };
  child_walker::filter none = [](void*, element*&) { return false; };
  // Moves the walk on to the child after the one it sees, and takes that one.
  child_walker::filter next_one = [](void*, element*& e) {
    e = e->get_next_element_sibling();
    return true;
  };
  struct {
    const char* name;
    child_walker::filter accept, skip;
    const char* expected;
  } cases[] = {
      {"no filters", {}, {}, "p#a p#b p#c"},
      {"skip claims every child", {}, all, ""},
      {"accept takes the second only", second, {}, "p#b"},
      {"skip wins over accept", all, second, "p#a p#c"},
      {"accept refuses all", none, {}, ""},
      {"a filter may move to another child", next_one, {}, "p#b"},
  };
  for (auto& c : cases) {
    child_walker w(nullptr, root.ptr(), c.accept, c.skip);
    EXPECT_EQ(walk_children(w), c.expected) << c.name;
    element* e = nullptr;
    EXPECT_FALSE(w.next(e)) << c.name << ": stays at its end";
  }
}

TEST(ChildWalker, AnElementWithOnlyTextChildrenYieldsNothing) {
  element_handle root = build_element("div(\"one\" \"two\")");
  child_walker w(nullptr, root.ptr());
  element* e = nullptr;
  EXPECT_FALSE(w.next(e));
}

TEST(ChildWalker, ARemovedCurrentChildEndsTheWalk) {
  element_handle root = build_element("div(p#a p#b)");
  child_walker w(nullptr, root.ptr());
  element* e = nullptr;
  ASSERT_TRUE(w.next(e));
  e->remove_from_parent(true, nullptr);
  EXPECT_EQ(label(e), "p#a");
  EXPECT_FALSE(w.next(e));
}

}  // namespace
}  // namespace html
