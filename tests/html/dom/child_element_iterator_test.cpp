// The resumable child-element walk: text and comments skipped, and a fresh start after the end.
#include "html/dom/child_element_iterator.h"

#include <gtest/gtest.h>

#include <string>

#include "dom_fixture.h"
#include "element_fixture.h"

namespace html {
namespace {

using dom_test::build_element;
using dom_test::by_id;
using dom_test::label;

// The labels of one full round of the walk, which must end with a null element.
std::string child_walk(child_element_iterator& it) {
  std::string labels;
  element* e = nullptr;
  for (bool more = it.next(e); more; more = it.next(e)) labels += labels.empty() ? label(e) : " " + label(e);
  EXPECT_EQ(e, nullptr);
  return labels;
}

TEST(ChildElementIterator, WalksChildElementsAndStartsOver) {
  element_handle top = build_element("div(div#p(div#a(div#a1) \"t\" div#b !\"c\" div#c) div#empty)");
  child_element_iterator it(by_id(top.ptr(), "p"));
  EXPECT_EQ(child_walk(it), "div#a div#b div#c");
  EXPECT_EQ(child_walk(it), "div#a div#b div#c");
  child_element_iterator none(by_id(top.ptr(), "empty"));
  EXPECT_EQ(child_walk(none), "");
}

}  // namespace
}  // namespace html
