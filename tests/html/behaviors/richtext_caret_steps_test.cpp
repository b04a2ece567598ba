// The rich-text editor's caret stepped one stop forward and backward: through text, across
// elements and paragraphs, never out of the editing root.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext_page.h"

namespace {

using controls_test::position_text;
using controls_test::richtext_page;

TEST(RichtextCaretSteps, Cases) {
  struct step_case {
    const char* name;
    const char* content;
    std::vector<int> path;
    int pos;
    bool forward;
    const char* expected;  // "end" when there is no further stop
  };
  const step_case cases[] = {
      {"forward in text", "<p>abc</p>", {0, 0}, 1, true, "\"abc\" 2"},
      {"backward in text", "<p>abc</p>", {0, 0}, 1, false, "\"abc\" 0"},
      {"forward into the next paragraph", "<p>ab</p><p>cd</p>", {0, 0}, 2, true, "\"cd\" 0"},
      {"not out of the root forward", "<p>ab</p>", {0, 0}, 2, true, "end"},
      {"not out of the root backward", "<p>ab</p>", {0, 0}, 0, false, "end"},
      {"out of an inline element", "<p>a<b>x</b>c</p>", {0, 1, 0}, 1, true, "\"c\" 1"},
      {"back into an inline element", "<p>a<b>x</b>c</p>", {0, 2}, 0, false, "\"x\" 0"},
  };
  for (const step_case& c : cases) {
    SCOPED_TRACE(c.name);
    richtext_page p(c.content);
    html::bookmark b = p.in(c.path, c.pos);
    const html::bookmark start = b;
    const bool moved = c.forward ? p.editor->step_caret_forward(p.v(), b) : p.editor->step_caret_backward(p.v(), b);
    if (std::string(c.expected) == "end") {
      EXPECT_FALSE(moved);
      EXPECT_TRUE(b.same_as(start));
    } else {
      EXPECT_TRUE(moved);
      EXPECT_EQ(position_text(b), c.expected);
    }
  }
}

// The selection's bounds, relative to the editor: nothing without a selection, a caret's box,
// both ends' boxes of a range, the border box of an element selected whole.
TEST(RichtextCaretSteps, SelectionBounds) {
  richtext_page p("<p style='font-size:20px'>abcd<img style='display:inline-block; width:20px; height:20px'></p>");
  gool::rect r;
  EXPECT_FALSE(p.editor->get_selection_rect(p.v(), p.root(), r));
  p.editor->select(p.v(), p.in({0, 0}, 1), {});
  ASSERT_TRUE(p.editor->get_selection_rect(p.v(), p.root(), r));
  const gool::rect at_1 = r;
  EXPECT_GE(r.right - r.left, 1);
  EXPECT_GT(r.bottom - r.top, 10);
  EXPECT_GE(r.left, 0);
  p.editor->select(p.v(), p.in({0, 0}, 3), p.in({0, 0}, 1));
  ASSERT_TRUE(p.editor->get_selection_rect(p.v(), p.root(), r));
  EXPECT_EQ(r.left, at_1.left);
  EXPECT_GT(r.right - r.left, 10) << "from the first end to the second";
  html::node_handle img = p.root()->nth_element_child(0)->children[1];
  p.editor->select(p.v(), {img, 0, true}, {img, 0, false});
  ASSERT_TRUE(p.editor->get_selection_rect(p.v(), p.root(), r));
  EXPECT_EQ(r.right - r.left, 20);
  EXPECT_EQ(r.bottom - r.top, 20);
}

}  // namespace
