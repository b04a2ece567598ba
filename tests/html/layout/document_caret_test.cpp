// Caret positions in laid-out documents: stepping by character across links and bold runs,
// line ends, the caret box of a position, and selections that span paragraphs and a list.
#include <gtest/gtest.h>

#include <string>

#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/layout/range_walker.h"
#include "html/layout/selection_ctx.h"
#include "layout_fixture.h"

namespace {

const char* caret_page =
    "<p id=a style='width:300px;font:16px DejaVu Sans'>Read <a href=x>the link</a> and <b>bold</b> words.</p>"
    "<ul id=list style='font:16px DejaVu Sans'><li>one</li><li>two</li></ul>"
    "<p id=b dir=rtl style='font:16px DejaVu Sans'>\u05E9\u05DC\u05D5\u05DD abc</p>";

html::node* caret_first_text(html::node* e) {
  for (html::node* n = e; n;) {
    if (n->is_text()) return n;
    n = n->get_first_child();
  }
  return nullptr;
}

html::bookmark caret_in(html::node* n, int32_t pos, bool after) {
  html::bookmark b;
  b.target = n;
  b.pos = pos;
  b.after = after;
  return b;
}

TEST(DocumentCaret, StepsByCharacterPassEveryCharacterOfAParagraphOnce) {
  layout_test::laid_out r = layout_test::lay_out(caret_page, 600, 400);
  html::view* v = r.view.ptr();
  html::element* a = r.by_id(u"a");
  ASSERT_TRUE(a);
  html::bookmark b = caret_in(caret_first_text(a), 0, false);
  tool::array<char16_t> passed;
  int steps = 0;
  // Within the paragraph kind 2 moves through the flow, across the link and the bold run.
  while (b.is_live() && b.target->is_inside(a, false) && steps < 200) {
    html::bookmark before = b;
    if (!b.move(v, 2, &passed)) break;
    ASSERT_FALSE(b.same_as(before)) << steps;
    ++steps;
  }
  EXPECT_EQ(std::u16string(passed.data(), passed.length()), u"Read the link and bold words.");
}

TEST(DocumentCaret, CaretBoxesFollowTheText) {
  layout_test::laid_out r = layout_test::lay_out(caret_page, 600, 400);
  html::view* v = r.view.ptr();
  html::element* a = r.by_id(u"a");
  html::node* t = caret_first_text(a);
  gool::rect first = caret_in(t, 0, false).caret_rect(v);
  gool::rect second = caret_in(t, 1, false).caret_rect(v);
  EXPECT_GT(first.height(), 10);
  EXPECT_GT(second.left, first.left);
  EXPECT_EQ(second.top, first.top);
  EXPECT_GE(first.top, a->get_position_in_view(v).y);
  // A position of a node outside any paragraph has no caret box.
  html::element_handle lone(new html::element(0));
  EXPECT_TRUE(caret_in(lone.ptr(), 0, false).caret_rect(v).is_empty());
  // Line end and start within the paragraph.
  html::bookmark b = caret_in(t, 1, false);
  ASSERT_TRUE(b.move(v, 9));
  EXPECT_TRUE(b.target->is_inside(a, false));
  ASSERT_TRUE(b.move(v, 8));
  EXPECT_TRUE(b.same_as(caret_in(t, 0, false)));
}

TEST(DocumentCaret, SelectionsSpanParagraphsAndAList) {
  layout_test::laid_out r = layout_test::lay_out(caret_page, 600, 400);
  html::view* v = r.view.ptr();
  html::node* words = r.by_id(u"a")->get_last_child();
  html::node* two = caret_first_text(r.by_id(u"list")->get_last_child());
  ASSERT_TRUE(words && words->is_text() && two);
  html::selection_ctx sel;
  sel.set_caret(v, caret_in(words, 1, false), false);
  EXPECT_EQ(sel.get_selection_type(v), html::selection_ctx::type_caret);
  sel.set_caret(v, caret_in(two, 2, false), true);
  EXPECT_EQ(sel.get_selection_type(v), html::selection_ctx::type_text);
  EXPECT_TRUE(sel.normalized_range().start.same_as(caret_in(words, 1, false)));
  // Backwards the range is the same.
  std::swap(sel.anchor, sel.caret);
  EXPECT_TRUE(sel.normalized_range().start.same_as(caret_in(words, 1, false)));
  EXPECT_EQ(sel.range_at(v, 1).start.is_valid(), false);
  // The range walker ends at the end it was given.
  html::range_walker walk(v, caret_in(words, 1, false), caret_in(words, 3, false));
  html::bookmark at;
  int count = 0;
  while (walk.next(at) && count < 100) ++count;
  EXPECT_GE(count, 3);
  EXPECT_LT(count, 100);
}

}  // namespace
