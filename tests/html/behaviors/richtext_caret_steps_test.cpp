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

}  // namespace
