// Shift+Enter and Ctrl+Enter in the rich-text editor, and an element put in at a range: each
// case's tree as one undo step, undone and redone; ranges across cells and outside the root refused.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "block_steps.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"
#include "winapi_testing.h"

namespace {

using controls_test::block_step_case;
using controls_test::richtext_page;
using html::bookmark;

// Checks what the line break and paragraph split commands and insert_element do to the tree, and
// when they refuse. The two tables go through run_block_cases, one fresh page a row, with the
// expected tree and undo step name beside the input. The later tests build their own pages: they
// compare inline with block insertion, then feed in ranges across cells and positions outside the
// root, where the tree and the undo history must both stay untouched.
const block_step_case soft_break_cases[] = {
    {"a br in the middle of a p", "<p>abcd</p>", {{0, 0}, 2}, {{0, 0}, 2},
     "div id=\"ed\"\n  p\n    \"ab\"\n    br\n    \"cd\"\n", "insert element"},
    {"a range is replaced by the br", "<p>abcd</p>", {{0, 0}, 3}, {{0, 0}, 1},
     "div id=\"ed\"\n  p\n    \"a\"\n    br\n    \"d\"\n", "insert element"},
    {"inside a b the br goes into the b", "<p>a<b>xy</b></p>", {{0, 1, 0}, 1}, {{0, 1, 0}, 1},
     "div id=\"ed\"\n  p\n    \"a\"\n    b\n      \"x\"\n      br\n      \"y\"\n", "insert element"},
    {"the end of a pre gets a line feed", "<pre>ab</pre>", {{0, 0}, 2}, {{0, 0}, 2},
     "div id=\"ed\"\n  pre\n    \"ab\\u000a\"\n", "insert text"},
    {"the middle of a pre gets a br", "<pre>ab</pre>", {{0, 0}, 1}, {{0, 0}, 1},
     "div id=\"ed\"\n  pre\n    \"a\"\n    br\n    \"b\"\n", "insert element"},
};

// The range row passes its ends in reverse, 3 then 1, and still expects "bc" to be replaced, so
// the step has to accept either order. In a pre the place matters: at the end of "ab" the text
// itself grows by a line feed and the step is called "insert text", while at offset 1 a br splits
// the text.
TEST(BlockInserts, SoftBreaks) {
  controls_test::run_block_cases(soft_break_cases,
                                 [](richtext_page& p, bookmark s, bookmark e) { return p.editor->insert_soft_break(p.v(), s, e); });
}

// The break cuts "abcd" into two text nodes, and the caret must be at offset 0 of the second, not
// at the end of "ab", so that typing goes on after the br.
TEST(BlockInserts, TheCaretEndsAfterTheBreak) {
  richtext_page p("<p>abcd</p>");
  ASSERT_TRUE(p.editor->insert_soft_break(p.v(), p.in({0, 0}, 2), p.in({0, 0}, 2)));
  EXPECT_EQ(controls_test::position_text(p.editor->get_caret()), "\"cd\" 0");
}

// The step name shows which path was taken. A p or h2 is split in two by "insert break",
// attributes copied to both halves. A div, li or cell holding bare text gets a p inside it through
// "split paragraph": an empty one at either edge, or one around the line when the caret is in its
// middle. Position 0 of a tr, path {0, 0, 0}, stands between cells rather than in text, so a whole
// row is added before it.
const block_step_case split_cases[] = {
    {"in a p it is Enter", "<p class=k>abcd</p>", {{0, 0}, 2}, {{0, 0}, 2},
     "div id=\"ed\"\n  p class=\"k\"\n    \"ab\"\n  p class=\"k\"\n    \"cd\"\n", "insert break"},
    {"in an h2 it is Enter", "<h2>abcd</h2>", {{0, 0}, 2}, {{0, 0}, 2},
     "div id=\"ed\"\n  h2\n    \"ab\"\n  h2\n    \"cd\"\n", "insert break"},
    {"a range in a p is deleted by the one Enter step", "<p>abcd</p>", {{0, 0}, 3}, {{0, 0}, 1},
     "div id=\"ed\"\n  p\n    \"a\"\n  p\n    \"d\"\n", "insert break"},
    {"the end of a div holding text appends a p", "<div>ab</div>", {{0, 0}, 2}, {{0, 0}, 2},
     "div id=\"ed\"\n  div\n    \"ab\"\n    p\n      \"\"\n", "split paragraph"},
    {"the start of an li puts the p first", "<ul><li>ab</li></ul>", {{0, 0, 0}, 0}, {{0, 0, 0}, 0},
     "div id=\"ed\"\n  ul\n    li\n      p\n        \"\"\n      \"ab\"\n", "split paragraph"},
    {"the middle of a cell wraps its line", "<table><tr><td>ab</td></tr></table>", {{0, 0, 0, 0, 0}, 1},
     {{0, 0, 0, 0, 0}, 1}, "div id=\"ed\"\n  table\n    tbody\n      tr\n        td\n          p\n            \"a\"\n            \"b\"\n",
     "split paragraph"},
    {"at the start of a row a row is inserted before it", "<table><tr><td>a</td></tr></table>", {{0, 0, 0}, 0}, {{0, 0, 0}, 0},
     "div id=\"ed\"\n  table\n    tbody\n      tr\n        td\n          \"\"\n      tr\n        td\n          \"a\"\n", "insert row"},
};

TEST(BlockInserts, ParagraphSplits) {
  controls_test::run_block_cases(split_cases,
                                 [](richtext_page& p, bookmark s, bookmark e) { return p.editor->split_paragraph(p.v(), s, e); });
}

// Both cases insert at offset 1 of "ab" inside the b. The img stays in the b, between the two
// halves of the text. The div can't, so the b is split into one holding "a" and one holding "b",
// with the div between them; the p around them is not split.
TEST(BlockInserts, ElementsGoWhereTheirKindFits) {
  const uint32_t img = uint32_t(html::intern_tag_name("img", false));
  struct {
    const char* name;
    uint32_t tag;
    const char* edited;
  } cases[] = {
      {"an inline element goes into the element it stands in", img,
       "div id=\"ed\"\n  p\n    b\n      \"a\"\n      img\n      \"b\"\n"},
      {"a block splits what stands between it and its block", html::tag::id_div,
       "div id=\"ed\"\n  p\n    b\n      \"a\"\n    div\n    b\n      \"b\"\n"},
  };
  for (const auto& c : cases) {
    richtext_page p("<p><b>ab</b></p>");
    const std::string before = p.dump();
    bookmark at = p.in({0, 0, 0}, 1);
    ASSERT_TRUE(p.editor->insert_element(p.v(), at, at, html::element_handle(new html::element(c.tag)))) << c.name;
    EXPECT_EQ(p.dump(), c.edited) << c.name;
    // Compares against the tree from before the insertion, so the split of the text and of the b
    // must come back together with the new element.
    p.expect_undo_redo(before, c.edited, c.name);
  }
}

// A range across two cells is refused with a beep rather than merging the cells, in a cell's
// paragraph too, by Enter as well.
TEST(BlockInserts, RangesAcrossCellsBeep) {
  // The second row has one more index in its paths, for the p in the cell. There both ends lie in
  // paragraphs of their own, so the refusal must depend on the cells and not on the nearest block.
  struct {
    const char* content;
    std::vector<int> first, second;
  } cases[] = {
      {"<table><tr><td>ab</td><td>cd</td></tr></table>", {0, 0, 0, 0, 0}, {0, 0, 0, 1, 0}},
      {"<table><tr><td><p>ab</p></td><td><p>cd</p></td></tr></table>", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    richtext_page p(c.content);
    const std::string before = p.dump();
    const bookmark s = p.in(c.first, 1), e = p.in(c.second, 1);
    // Starts the count afresh for each row, so that the total below covers just the four calls
    // that follow.
    winapi_testing::clear_beeps();
    EXPECT_FALSE(p.editor->insert_soft_break(p.v(), s, e));
    EXPECT_FALSE(p.editor->split_paragraph(p.v(), s, e));
    EXPECT_FALSE(p.editor->insert_element(p.v(), s, e, html::element_handle(new html::element(html::tag::id_br))));
    EXPECT_FALSE(p.editor->insert_break_at(p.v(), s, e)) << "Enter";
    // One warning beep for each of the four refused calls: a call that refuses silently or beeps
    // twice changes the total.
    EXPECT_EQ(winapi_testing::beep_count(MB_ICONWARNING), 4);
    // A false answer alone would not show that the range was left undeleted, so the tree and the
    // undo history are checked too.
    EXPECT_EQ(p.dump(), before);
    EXPECT_FALSE(p.editor->history.can_undo());
  }
}

TEST(BlockInserts, PositionsOutsideTheRootAreRefused) {
  richtext_page p("<p>ab</p>", "", "<p id=out>zz</p>");
  const std::string before = p.dump();
  // The text "zz" is in a live document but in a paragraph beside the editing root. The next
  // bookmark points to a text node that was never put in a tree, and the loop adds a default one
  // with no target.
  bookmark outside{html::node_handle(p.at(u"out")->child(0).ptr()), 1, false};
  bookmark detached{html::node_handle(new html::text(u"loose")), 1, false};
  for (const bookmark& b : {bookmark(), outside, detached}) {
    EXPECT_FALSE(p.editor->insert_soft_break(p.v(), b, b));
    EXPECT_FALSE(p.editor->split_paragraph(p.v(), b, b));
    EXPECT_FALSE(p.editor->insert_element(p.v(), b, b, html::element_handle(new html::element(html::tag::id_br))));
  }
  // Checked once after the loop: any change left by one of the nine calls would still show here.
  EXPECT_EQ(p.dump(), before);
  EXPECT_FALSE(p.editor->history.can_undo());
}

}  // namespace
