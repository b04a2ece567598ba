// Backspace and Delete in the rich-text editor: each case's tree as one undo step, undone and
// redone; successive characters joined into the first step with "change" reason 6; nothing
// beyond the ends of the content; a cell selection; ranges across editing containers refused.
#include <gtest/gtest.h>

#include <windows.h>

#include "block_steps.h"
#include "event_loggers.h"
#include "html/dom/text.h"
#include "winapi_testing.h"

namespace {

using controls_test::block_step_case;
using controls_test::richtext_page;
using html::bookmark;

// At a collapsed caret: the step and its answer through the editor's key operation.
controls_test::block_step deletion_key(bool forward) {
  // `forward` is captured by value because the returned lambda runs after this call has ended. The
  // second bookmark goes unused: selecting `at` with an empty anchor makes a plain caret.
  return [forward](richtext_page& p, bookmark at, bookmark) {
    p.editor->select(p.v(), at, {});
    return forward ? p.editor->delete_forward(p.v()) : p.editor->delete_backward(p.v());
  };
}

// Each position is a path of child indexes from the editor's root plus an offset in the node
// reached. `{{1, 0}, 0}` is the second paragraph's first text, before "c". In the first row,
// offset 2 of "abc" lies after "b", so Backspace leaves "ac".
const block_step_case backspace_cases[] = {
    {"a character of a word", "<p>abc</p>", {{0, 0}, 2}, {}, "div id=\"ed\"\n  p\n    \"ac\"\n", "delete character"},
    {"the start of a paragraph joins it to the one before", "<p>ab</p><p>c<b>d</b></p>", {{1, 0}, 0}, {},
     "div id=\"ed\"\n  p\n    \"abc\"\n    b\n      \"d\"\n", "delete range"},
    {"before the first caret stop nothing goes", "<p>ab</p>", {{0, 0}, 0}, {}, "", ""},
    {"a range goes whole", "<p>abcd</p>", {{0, 0}, 3}, {}, "div id=\"ed\"\n  p\n    \"ad\"\n", "delete range"},
};

// Offset 1 of "abc" lies before "b", so Delete leaves the same "ac" that Backspace leaves from
// offset 2.
const block_step_case delete_cases[] = {
    {"a character of a word", "<p>abc</p>", {{0, 0}, 1}, {}, "div id=\"ed\"\n  p\n    \"ac\"\n", "delete character"},
    {"the end of a paragraph joins the next one to it", "<p>ab</p><p>cd</p>", {{0, 0}, 2}, {},
     "div id=\"ed\"\n  p\n    \"abcd\"\n", "delete range"},
    {"after the last caret stop nothing goes", "<p>ab</p>", {{0, 0}, 2}, {}, "", ""},
};

// Empty paragraphs hold no caret stop: either key takes the whole content as one range.
const block_step_case no_caret_stop_cases[] = {
    {"one empty paragraph", "<p></p>", {{0}, 0}, {}, "div id=\"ed\"\n  text\n    \"\"\n", "delete range"},
    {"two empty paragraphs", "<p></p><p></p>", {{0}, 0}, {}, "div id=\"ed\"\n  text\n    \"\"\n", "delete range"},
};

TEST(CharDeletion, WithoutACaretStopEverythingGoes) {
  for (bool forward : {false, true}) controls_test::run_block_cases(no_caret_stop_cases, deletion_key(forward));
}

TEST(CharDeletion, BackspaceAndDelete) {
  // Offset 3 marks the range case, as no other row of `backspace_cases` uses it. A new caret row
  // at offset 3 would be run as a range too.
  controls_test::run_block_cases(backspace_cases, [](richtext_page& p, bookmark at, bookmark) {
    // The range case selects from the start of the text to the caret.
    if (at.pos == 3) {
      // With the caret at 3 and the anchor at 1, "bc" is selected in "abcd" and "ad" remains.
      p.editor->select(p.v(), at, p.in({0, 0}, 1));
      return p.editor->delete_backward(p.v());
    }
    return deletion_key(false)(p, at, at);
  });
  controls_test::run_block_cases(delete_cases, deletion_key(true));
}

TEST(CharDeletion, SuccessiveCharactersAreOneStep) {
  for (bool forward : {false, true}) {
    SCOPED_TRACE(forward ? "Delete" : "Backspace");
    richtext_page p("<p>abcdef</p>");
    std::string events;
    p.root()->attach_behavior(p.v(), new controls_test::code_logger(events, "ed", {2}));
    const std::string before = p.dump();
    // Both starts leave room for three deletions: Delete from 1 takes b, c and d and the caret
    // stays at 1; Backspace from 5 takes e, d and c and the caret ends at 2.
    p.editor->select(p.v(), p.in({0, 0}, forward ? 1 : 5), {});
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(forward ? p.editor->delete_forward(p.v()) : p.editor->delete_backward(p.v()));
      p.settle();
    }
    // The first deletion reports reason 2; the two joined to it report 6.
    EXPECT_EQ(events, "ed:2(2) ed:2(6) ed:2(6)");
    EXPECT_EQ(p.editor->history.undo_stack.length(), 1u);
    const std::string edited = p.dump();
    EXPECT_EQ(edited, forward ? "div id=\"ed\"\n  p\n    \"aef\"\n" : "div id=\"ed\"\n  p\n    \"abf\"\n");
    EXPECT_EQ(controls_test::position_text(p.editor->get_caret()), forward ? "\"aef\" 1" : "\"abf\" 2");
    p.expect_undo_redo(before, edited, "joined deletion");
    EXPECT_EQ(controls_test::position_text(p.editor->get_caret()), forward ? "\"aef\" 1" : "\"abf\" 2") << "redo puts the caret back";
    // The other key starts a step of its own.
    ASSERT_TRUE(forward ? p.editor->delete_backward(p.v()) : p.editor->delete_forward(p.v()));
    // The redone caret has a character on its other side too, "a" before it in "aef" or "f" after
    // it in "abf", so the opposite key has something to delete.
    EXPECT_EQ(p.editor->history.undo_stack.length(), 2u);
  }
}

TEST(CharDeletion, ACellSelectionStopsDeleteOnly) {
  richtext_page p("<table><tr><td id=c1>ab</td><td id=c2>cd</td></tr></table>");
  const std::string before = p.dump();
  // The range covers only "c" in the second cell. The table is set after `select`, on the context
  // of the selection just made; three parents up from the cell are the row, the tbody and the
  // table.
  auto select_cells = [&] {
    p.editor->select(p.v(), p.in({0, 0, 0, 1, 0}, 1), p.in({0, 0, 0, 1, 0}, 0));
    p.editor->get_selection_ctx()->table = p.at(u"c1")->parent()->parent()->parent();
  };
  select_cells();
  EXPECT_FALSE(p.editor->delete_forward(p.v()));
  EXPECT_EQ(p.dump(), before);
  // Selecting again gives Backspace the same starting state as Delete had.
  select_cells();
  EXPECT_TRUE(p.editor->delete_backward(p.v()));
  // Backspace removes just the selected "c"; the first cell keeps its text although the whole
  // table is set on the selection.
  EXPECT_EQ(p.dump(), "div id=\"ed\"\n  table\n    tbody\n      tr\n        td id=\"c1\"\n          \"ab\"\n        td id=\"c2\"\n          \"d\"\n");
}

TEST(CharDeletion, RangesAcrossEditingContainersAreRefused) {
  richtext_page p("<table><tr><td>ab</td><td>cd</td></tr></table>");
  const std::string before = p.dump();
  // The count is cleared first so that the two beeps expected below, one for each direction, come
  // from this test alone.
  winapi_testing::clear_beeps();
  for (bool forward : {false, true}) {
    // The caret is in the second cell and the anchor in the first, so the range crosses a cell
    // boundary.
    p.editor->select(p.v(), p.in({0, 0, 0, 1, 0}, 1), p.in({0, 0, 0, 0, 0}, 1));
    EXPECT_FALSE(forward ? p.editor->delete_forward(p.v()) : p.editor->delete_backward(p.v()));
  }
  EXPECT_EQ(winapi_testing::beep_count(MB_ICONWARNING), 2);
  EXPECT_EQ(p.dump(), before);
  EXPECT_FALSE(p.editor->history.can_undo());
}

TEST(CharDeletion, PositionsThatAreNotLiveDeleteNothing) {
  richtext_page p("<p>ab</p>", "", "<p id=out>zz</p>");
  // This text is in the page but outside the editor's root, while the next one was never put into
  // a tree. With the default bookmark, which names no node, they make three kinds of unusable
  // position.
  bookmark outside{html::node_handle(p.at(u"out")->child(0).ptr()), 1, false};
  bookmark detached{html::node_handle(new html::text(u"loose")), 1, false};
  for (const bookmark& b : {bookmark(), outside, detached})
    for (bool forward : {false, true}) EXPECT_FALSE(p.editor->delete_character(p.v(), b, forward).is_valid());
  EXPECT_EQ(p.dump(), "div id=\"ed\"\n  p\n    \"ab\"\n");
  EXPECT_FALSE(p.editor->history.can_undo());
}

}  // namespace
