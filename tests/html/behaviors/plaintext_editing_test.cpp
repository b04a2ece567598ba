// Typing and Enter in the plain editor: each case's lines, the caret after it, one undo step
// that undo takes back to the starting lines and redo forward again; typing on at the end of
// the newest insertion joins that step; bad positions change nothing.
#include <gtest/gtest.h>

#include <string>

#include "html/view/clipboard.h"
#include "plaintext_page.h"
#include "support/tree_soundness.h"

namespace {

using controls_test::plaintext_page;

// A place given in numbers, because a bookmark holds a node of a live page and the table is built
// before a page exists. The page's in_line turns it into a bookmark once the lines are there.
struct line_place {
  int line, pos;
  // True means behind the character at pos: on "ab", {0, 1, true} is offset 2, the end of the
  // line.
  bool after = false;
};

struct line_edit_case {
  const char* name;
  const char16_t* content;
  // The two ends may come in either order: {0, 3} to {0, 1} on "abcd" replaces "bc" and gives
  // 'aXd'.
  line_place start, end;
  // Null for Enter.
  const char16_t* typed;
  // Expected lines in the notation of plaintext_page::lines, with null text nodes shown as "_".
  const char* lines;
  // Line and position as "line:position", counted in UTF-16 units.
  const char* caret;
};

const line_edit_case line_edit_cases[] = {
    {"Enter at the end of the last line adds an empty line after it", u"ab\ncd", {1, 1, true}, {1, 1, true}, nullptr,
     "'ab'|'cd'|''", "2:0"},
    {"Enter at the start of a line inserts an empty line before it", u"ab\ncd", {1, 0}, {1, 0}, nullptr, "'ab'|''|'cd'", "2:0"},
    {"Enter inside a line splits it", u"abcd", {0, 2}, {0, 2}, nullptr, "'ab'|'cd'", "1:0"},
    {"Enter over a range across lines", u"abc\ndef", {0, 1}, {1, 2}, nullptr, "'a'|'f'", "1:0"},
    {"typing at the end of a line", u"ab\ncd", {0, 1, true}, {0, 1, true}, u"x", "'abx'|'cd'", "0:3"},
    {"typing replaces a range", u"abcd", {0, 3}, {0, 1}, u"X", "'aXd'", "0:2"},
    {"a separator splits the line", u"abcd", {0, 2}, {0, 2}, u"x\r\ny", "'abx'|'ycd'", "1:1"},
    {"CR, LF and CR LF split alike", u"ab", {0, 1}, {0, 1}, u"1\r2\n3\r\n4", "'a1'|'2'|'3'|'4b'", "3:1"},
    {"a separator at the end opens an empty line", u"ab", {0, 1, true}, {0, 1, true}, u"c\n", "'abc'|''", "1:0"},
    {"a surrogate pair is one character", u"ab", {0, 1}, {0, 1}, u"\U0001F600", "'a\\ud83d\\ude00b'", "0:3"},
};

// Call it after the page has its lines, since in_line looks the line up in the current tree.
html::bookmark place_of(const plaintext_page& p, const line_place& where) { return p.in_line(where.line, where.pos, where.after); }

TEST(PlaintextEditing, EnterAndTypingAsOneUndoStep) {
  for (const line_edit_case& c : line_edit_cases) {
    SCOPED_TRACE(c.name);
    plaintext_page p;
    // reset removes the empty line that attaching made; otherwise it would stay in front and shift
    // the line numbers of the table.
    p.reset(c.content);
    p.settle();
    // Taken from the page and not from the content, which is still one uncut text.
    const std::string before = p.lines();
    html::bookmark start = place_of(p, c.start), end = place_of(p, c.end);
    const bool done = c.typed ? p.editor->run_input_text(p.v(), start, end, c.typed) : p.editor->insert_break_at(p.v(), start, end);
    EXPECT_TRUE(done);
    EXPECT_EQ(p.lines(), c.lines);
    EXPECT_EQ(p.line_position(p.editor->get_caret()), c.caret);
    EXPECT_EQ(tree_soundness_fault(p.root()), nullptr);
    // Replacing a range removes, splits and inserts, yet all of it has to land in one step. The
    // count is asserted because the single undo and redo below rely on it.
    ASSERT_EQ(p.editor->history.undo_stack.length(), 1u);
    EXPECT_TRUE(p.editor->history.undo(p.v()));
    EXPECT_EQ(p.lines(), before) << "undone";
    EXPECT_TRUE(p.editor->history.redo(p.v()));
    EXPECT_EQ(p.lines(), c.lines) << "redone";
  }
}

TEST(PlaintextEditing, EnterOnAnEmptyLineAndTypingIntoALineWithoutText) {
  plaintext_page p;
  p.reset(u"ab");
  p.settle();
  ASSERT_TRUE(p.editor->insert_break_at(p.v(), p.in_line(0, 1, true), p.in_line(0, 1, true)));
  ASSERT_EQ(p.lines(), "'ab'|''");
  // The caret now stands on the line the first Enter opened, so this checks that the position
  // Enter leaves behind can itself be edited at.
  ASSERT_TRUE(p.editor->insert_break_at(p.v(), p.editor->get_caret(), p.editor->get_caret()));
  EXPECT_EQ(p.lines(), "'ab'|''|''") << "Enter on the line Enter made";
  EXPECT_EQ(p.line_position(p.editor->get_caret()), "2:0");

  // A line without a text node, as Enter leaves one until layout.
  p.set_lines({u"ab", nullptr});
  // set_lines swaps the children directly in the tree, so steps recorded for the earlier lines
  // must go. It also lets the count below cover the two typed characters alone.
  p.editor->history.clear_history(p.v());
  ASSERT_TRUE(p.editor->select(p.v(), p.in_line(1, 0), {}));
  ASSERT_TRUE(p.editor->run_input_text(p.v(), p.editor->get_caret(), p.editor->get_caret(), u"x"));
  // The caret is read again because the first character moved it into the new text node; being at
  // the end of that insertion, y joins the step of x.
  ASSERT_TRUE(p.editor->run_input_text(p.v(), p.editor->get_caret(), p.editor->get_caret(), u"y"));
  EXPECT_EQ(p.lines(), "'ab'|'xy'") << "the line gets a text node of its own";
  EXPECT_EQ(p.editor->history.undo_stack.length(), 1u) << "both characters as one step";
  EXPECT_EQ(test_support::ascii(p.editor->get_content_text()), "ab\r\nxy");
  // One undo removes the text node along with both characters, which brings back "_" and not an
  // empty text.
  p.editor->history.undo(p.v());
  EXPECT_EQ(p.lines(), "'ab'|_");
  EXPECT_EQ(test_support::ascii(p.editor->get_content_text()), "ab\r\n") << "the line is still a line";

  // A position on a line element that has a text goes into that text, not beside the line.
  p.set_lines({u"ab", u"cd"});
  p.editor->history.clear_history(p.v());
  // Position 1 on the element means the end of its text and 0 the start: "cd" becomes "cdx", then
  // "xcdx".
  for (int pos : {1, 0}) {
    html::bookmark on_line{html::node_handle(p.root()->nth_element_child(1)), pos, false};
    ASSERT_TRUE(p.editor->run_input_text(p.v(), on_line, on_line, u"x"));
  }
  EXPECT_EQ(p.lines(), "'ab'|'xcdx'");
}

TEST(PlaintextEditing, PositionsOutsideTheLinesChangeNothing) {
  plaintext_page p;
  p.reset(u"ab\ncd");
  // Built like a line, with the same tag and a text child, but outside the editor, so its tag
  // alone must not make it acceptable.
  html::element_handle foreign(new html::element(html::tag::id_text));
  foreign->append_child(html::node_handle(new html::text(u"zz")), nullptr);
  // Taken while the line is still in the tree and used after its removal further down.
  html::bookmark gone = p.in_line(1, 1);
  html::bookmark outside{html::node_handle(foreign->child(0)), 1, false};
  html::bookmark on_root{html::node_handle(p.root()), 1, false};
  const std::string before = p.lines();
  for (const html::bookmark& b : {outside, on_root, html::bookmark()}) {
    EXPECT_FALSE(p.editor->run_input_text(p.v(), b, b, u"x"));
    EXPECT_FALSE(p.editor->insert_break_at(p.v(), b, b));
    // A good start with a bad end must be refused as a whole, before a part of the range is
    // touched.
    EXPECT_FALSE(p.editor->run_input_text(p.v(), p.in_line(0, 0), b, u"x"));
  }
  p.editor->remove_lines(p.v(), 1, 1);
  EXPECT_FALSE(p.editor->run_input_text(p.v(), gone, gone, u"x")) << "a removed line";
  EXPECT_EQ(p.lines(), "'ab'");
  // Neither the refused edits nor remove_lines may leave a step behind.
  EXPECT_FALSE(p.editor->history.can_undo());
  EXPECT_EQ(before, "'ab'|'cd'");
}

// Copying puts the selected lines on the clipboard as plain text and nothing else.
TEST(PlaintextEditing, CopyPutsPlainTextOnly) {
  plaintext_page p;
  p.reset(u"abc\ndef");
  p.settle();
  // Other text goes on the clipboard first, so the text read at the end must come from the copy.
  html::clipboard::put_text(u"older");
  EXPECT_FALSE(p.editor->copy(p.v())) << "nothing selected";
  ASSERT_TRUE(p.editor->select(p.v(), p.in_line(0, 1), p.in_line(1, 2)));
  ASSERT_TRUE(p.editor->copy(p.v()));
  tool::ustring text;
  ASSERT_TRUE(html::clipboard::get_text(text));
  EXPECT_EQ(test_support::ascii(text), "bc\r\nde");
  tool::array<uint8_t> markup;
  EXPECT_FALSE(html::clipboard::get_html_bytes(markup)) << "no HTML";
}

}  // namespace
