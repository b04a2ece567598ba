// Seeded sequences of the plain editor's recorded edits (typing, pasting lines over ranges,
// Enter, Backspace and Delete, range deletion, undo and redo) on generated texts: after every
// step the element holds only lines and the tree keeps its links; undoing every step gives
// back the starting lines exactly, and redoing them the newest ones.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "plaintext_page.h"
#include "support/tree_soundness.h"

namespace {

using controls_test::plaintext_page;

struct plain_seeded_run {
  std::mt19937 random;
  plaintext_page page;

  int below(int n) { return int(random() % uint32_t(n)); }
  std::u16string text() {
    static const char16_t* const pieces[] = {u"ab", u"c d", u"\r\n", u"\n", u"\r", u"\u00e9", u"\U0001F600", u""};
    std::u16string out;
    for (int i = below(6); i > 0; --i) out += pieces[below(8)];
    return out;
  }
  html::bookmark place() {
    const int line = below(page.editor->line_count());
    html::text* t = page.editor->line_text(line);
    return page.in_line(line, t ? below(t->length() + 1) : 0);
  }
  bool type(const html::bookmark& start, const html::bookmark& end, const std::u16string& chars) {
    return page.editor->run_input_text(page.v(), start, end, tool::wchars(chars.data(), chars.size()));
  }
  void step() {
    switch (below(8)) {
      case 0:
      case 1: {
        html::bookmark at = place();
        type(at, below(3) ? at : place(), text());
        break;
      }
      case 2: {
        html::bookmark at = place();
        page.editor->insert_break_at(page.v(), at, below(3) ? at : place());
        break;
      }
      case 3: page.editor->history.undo(page.v()); break;
      case 4: page.editor->history.redo(page.v()); break;
      case 5: {
        // Backspace or Delete at a caret or over a range, as the keys run them.
        html::bookmark at = place();
        page.editor->select(page.v(), below(2) ? at : place(), at);
        below(2) ? page.editor->delete_backward(page.v()) : page.editor->delete_forward(page.v());
        break;
      }
      case 6: page.editor->run_delete_range(page.v(), place(), place(), false); break;
      default: {
        html::bookmark at = place();
        type(at, place(), u"");
      }
    }
  }
  std::string fault() const {
    if (const char* f = tree_soundness_fault(page.root())) return f;
    if (page.lines().find("<") != std::string::npos) return "a child that is no line: " + page.lines();
    return "";
  }
};

TEST(PlaintextSeeded, EditsKeepLinesAndUndoToTheStart) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    plain_seeded_run r{std::mt19937(seed), plaintext_page()};
    const std::u16string first = u"one\r\ntwo\n" + r.text();
    r.page.reset(first.c_str());
    r.page.settle();
    const std::string start = r.page.lines();
    for (int i = 0; i < 60; ++i) {
      r.step();
      ASSERT_EQ(r.fault(), "") << "after step " << i;
    }
    auto& history = r.page.editor->history;
    while (history.redo(r.page.v())) {
    }
    const std::string top = r.page.lines();
    while (history.undo(r.page.v())) {
    }
    EXPECT_EQ(r.page.lines(), start) << "every step undone";
    while (history.redo(r.page.v())) {
    }
    EXPECT_EQ(r.page.lines(), top) << "every step redone";
  }
}

}  // namespace
