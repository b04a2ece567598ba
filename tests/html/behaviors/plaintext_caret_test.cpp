// The plain editor's caret: one caret stop a step through the lines (an empty line is one
// stop, where the rich editor's steps stop twice), the arrow keys on it, a line to stand on when
// there is none, and the caret in pixels: a bar on the caret's line in the blink's shown phase
// only (no steady caret), none without the focus or in a read-only editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor_paint_fixture.h"
#include "plaintext_page.h"

namespace {

using controls_test::plaintext_page;

// The bookmark comes by value and each successful step moves that copy, so the caller's stays put.
// The walk ends at the first step that returns false. The result begins with the starting
// position, so a walk that cannot move at all still gives one entry.
std::string stops_from(plaintext_page& p, html::bookmark b, bool forward) {
  std::string out = p.line_position(b);
  while (forward ? p.editor->step_caret_forward(p.v(), b) : p.editor->step_caret_backward(p.v(), b)) out += " " + p.line_position(b);
  return out;
}

// A line break adds no stop of its own: in "ab\r\n\r\ncd" the step from 0:2 lands on 1:0, the
// empty line, and the next on 2:0. Positions count UTF-16 units, so passing the surrogate pair
// goes from 0:1 to 0:3.
TEST(PlaintextCaret, StepsAcrossLines) {
  struct {
    const char* name;
    const char16_t* text;
    int line, pos;
    bool forward;
    const char* stops;
  } cases[] = {
      {"forward, an empty line one stop", u"ab\r\n\r\ncd", 0, 0, true, "0:0 0:1 0:2 1:0 2:0 2:1 2:2"},
      {"backward", u"ab\r\n\r\ncd", 2, 2, false, "2:2 2:1 2:0 1:0 0:2 0:1 0:0"},
      {"a surrogate pair is one stop", u"a\U0001F600\nb", 0, 0, true, "0:0 0:1 0:3 1:0 1:1"},
      {"from the middle of the last line", u"x\nyz", 1, 1, true, "1:1 1:2"},
      {"from the start of the first line", u"x\nyz", 0, 0, false, "0:0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plaintext_page p;
    p.reset(c.text);
    p.settle();
    // An empty line has no text node, so each case starts on a line with characters.
    html::text* t = p.editor->line_text(c.line);
    ASSERT_NE(t, nullptr);
    html::bookmark from = c.pos >= t->length() ? t->make_end_position() : p.in_line(c.line, c.pos);
    EXPECT_EQ(stops_from(p, from, c.forward), c.stops);
  }
}

// ArrowRight and ArrowLeft run the steps; Shift keeps the anchor.
TEST(PlaintextCaret, ArrowKeysStepThroughTheLines) {
  plaintext_page p;
  p.reset(u"ab\r\n\r\ncd");
  p.settle();
  p.v()->set_focus(p.root(), 2, false);
  // The caret starts behind the b, at 0:2, so the first ArrowRight already crosses a line break.
  ASSERT_TRUE(p.editor->select(p.v(), p.in_line(0, 1, true), {}));
  constexpr int arrow_right = 262, arrow_left = 263, shift = 2;
  EXPECT_TRUE(p.key(arrow_right));
  EXPECT_EQ(p.selection(), "1:0-1:0");
  EXPECT_TRUE(p.key(arrow_right));
  EXPECT_EQ(p.selection(), "2:0-2:0") << "one press over the empty line";
  // Two shifted steps take the caret from 2:0 over 1:0 to 0:2. The selection's text gives the
  // anchor first, then the caret.
  p.key(arrow_left, shift);
  p.key(arrow_left, shift);
  EXPECT_EQ(p.selection(), "2:0-0:2");
  // Without Shift the range closes at its later end, 2:0, instead of stepping on from the caret to
  // 1:0.
  p.key(arrow_right);
  EXPECT_EQ(p.selection(), "2:0-2:0") << "a range collapses to its end";
}

TEST(PlaintextCaret, EnsureEditableContentMakesALineWhenThereIsNone) {
  plaintext_page p;
  p.reset(u"ab");
  p.settle();
  html::bookmark b;
  EXPECT_FALSE(p.editor->ensure_editable_content(p.v(), b)) << "lines to stand on";
  EXPECT_FALSE(b.is_valid());
  EXPECT_EQ(p.lines(), "'ab'");

  // Removing the children through the root leaves the editor without a line, the one case here in
  // which the call makes content and sets the bookmark.
  p.root()->remove_children_range(0, p.root()->child_count(), p.v());
  ASSERT_TRUE(p.editor->ensure_editable_content(p.v(), b));
  p.settle();
  EXPECT_EQ(p.lines(), "_") << "one empty line";
  EXPECT_EQ(p.line_position(b), "0:0");
  // Typing at the returned bookmark shows that it stands in the new line: the text fills that line
  // and adds no second one.
  ASSERT_TRUE(p.editor->run_input_text(p.v(), b, b, u"x"));
  EXPECT_EQ(p.lines(), "'x'");
}

// The pages give the caret a pure red that nothing else on them uses, so red pixels inside the
// editor's box are the caret's.
class PlaintextCaretPixels : public controls_test::editor_paint_fixture {
protected:
  html::behavior::plaintext_ctl* editor() { return controls_test::control_of<html::behavior::plaintext_ctl>(doc_.by_id(u"ed")); }
  // The rows of the editor that show red, first and last; none as -1.
  std::pair<int, int> red_rows() {
    tool::handle<gool::bitmap> b = repaint(300, 90);
    gool::rect r = doc_.by_id(u"ed")->border_box(doc_.view.ptr(), 4);
    std::pair<int, int> rows = {-1, -1};
    // The box is clipped to the bitmap, so no pixel outside it is read.
    for (int y = std::max(0, r.top); y < std::min(r.bottom, b->height()); ++y)
      for (int x = std::max(0, r.left); x < std::min(r.right, b->width()); ++x) {
        gool::argb c = at(b.ptr(), x, y);
        if (((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 60 && (c & 0xFF) < 60) {
          // Rows run downwards: the first hit fixes the top, and later hits move the bottom.
          if (rows.first < 0) rows.first = y;
          rows.second = y;
        }
      }
    return rows;
  }
  int red_count() { return count_in(repaint(300, 90).ptr(), u"ed", 0xFFFF0000); }
  void set_lines(const char16_t* text) {
    editor()->set_value(doc_.view.ptr(), doc_.by_id(u"ed"), tool::value::make_string(tool::wchars(text)));
    doc_.view->update(false);
  }
};

TEST_F(PlaintextCaretPixels, ABarOnTheCaretsLineWhileShown) {
  page("<plaintext id=ed style='text-selection-caret-color:#ff0000; font-size:20px; width:200px'></plaintext><input id=other>", 300, 90);
  ASSERT_NE(editor(), nullptr);
  set_lines(u"mm\nmm");
  EXPECT_EQ(red_count(), 0) << "no caret without the focus";
  focus(u"ed");
  // Children count from 0, so this is the second line; the caret goes between its two letters.
  html::element* second = doc_.by_id(u"ed")->nth_element_child(1);
  ASSERT_TRUE(editor()->select(doc_.view.ptr(), {second->child(0), 1, false}, {}));
  // Starts from the shown phase, so the count does not depend on how far the blink had run.
  editor()->show_caret(doc_.view.ptr(), true);
  const int shown = red_count();
  EXPECT_GT(shown, 8) << "shown";
  EXPECT_LT(shown, 60) << "a thin bar";
  const auto [top, bottom] = red_rows();
  const gool::rect line = second->border_box(doc_.view.ptr(), 4);
  EXPECT_GE(top, line.top - 1);
  EXPECT_LE(bottom, line.bottom + 1) << "on the second line";
  // Each wait outlasts one phase of the blink but not two, so the bar goes and then returns.
  wait(510);
  EXPECT_EQ(red_count(), 0) << "the blink's hidden phase";
  wait(510);
  EXPECT_EQ(red_count(), shown) << "and shown again";
  editor()->caret_phase = 3;
  EXPECT_EQ(red_count(), 0) << "no steady caret";
  focus(u"other");
  EXPECT_EQ(red_count(), 0) << "gone with the focus";
}

TEST_F(PlaintextCaretPixels, NoneWhenReadOnly) {
  page("<plaintext id=ed readonly style='text-selection-caret-color:#ff0000; font-size:20px; width:200px'></plaintext>", 300, 90);
  ASSERT_NE(editor(), nullptr);
  set_lines(u"mm");
  // The editor has the focus here, so the zero is not the unfocused case checked above.
  focus(u"ed");
  EXPECT_EQ(red_count(), 0);
}

}  // namespace
