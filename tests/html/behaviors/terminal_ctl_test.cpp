// The terminal control on a page: its size from "rows", "columns" and the width, the rows as
// TEXT children with marks after writes (and after a clear), the events that follow writes,
// the caret blinking on the testing clock only while focused, focus inside redirected to it,
// its rows in a box-tree dump, and the box its columns give it on both back ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "controls_page.h"
#include "html/behaviors/terminal_ctl.h"
#include "html/dom/text.h"
#include "html/layout/box_tree_dump.h"
#include "html/markup/tags.h"
#include "platform/windows/application_fixture.h"

namespace {

using controls_test::code_logger;
using controls_test::control_of;
using html::behavior::terminal_ctl;

// The helper shared by most tests below: a page whose terminal has id "t", in a fixed 12 pixel
// font, with its events gathered as text such as "t:2(0)".
struct terminal_page : controls_test::controls_page {
  explicit terminal_page(const std::string& body, int width = 700)
      : controls_page("<style>terminal { font: 12px 'DejaVu Sans Mono' }</style>" + body, width, 400) {
    // Attached in the constructor body, when the events string already exists. Settling and then
    // clearing drops whatever loading the page logged, so a test's first take_events sees its own
    // writes alone.
    at(u"t")->attach_behavior(v(), new code_logger(events, "t", {2, 5, html::event_behavior::type_custom}));
    settle();
    events.clear();
  }
  terminal_ctl* terminal() { return control_of<terminal_ctl>(at(u"t")); }
  void write(const std::string& bytes) {
    terminal()->write(tool::bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  }
  size_t row_count() { return at(u"t")->children.length(); }
  // Null when the row has no text child. row_text uses the result unchecked, so it needs a row
  // that holds a text node.
  html::text* row(size_t i) {
    html::node* text = at(u"t")->children[i]->get_first_child();
    return text && text->is_text() ? static_cast<html::text*>(text) : nullptr;
  }
  std::string row_text(size_t i) { return test_support::utf8(row(i)->get_text()); }
  // Settles first, because events are sent from queued tasks, then empties the log, so a second
  // call returns what came after this one.
  std::string take_events() {
    settle();
    return std::exchange(events, std::string());
  }
  std::string events;
};

TEST(TerminalControl, SizesFromRowsColumnsAndTheWidth) {
  // A columns value of 0 means the count is expected from the width. The attribute "3x" reads as
  // 3, and 3500 columns are cut to 3000.
  struct size_case {
    const char* attributes;
    uint64_t rows, columns;
  } cases[] = {
      {"rows=5 columns=30", 5, 30},
      {"rows=7", 7, 0},      // columns from the width
      {"", 512, 0},          // 512 rows once sized by the width
      {"columns=3500 rows=3x", 3, 3000},
      {"columns=-4 rows=10", 10, 0},
  };
  for (const size_case& c : cases) {
    terminal_page p(std::string("<terminal id=t ") + c.attributes + "></terminal>");
    terminal_ctl* t = p.terminal();
    ASSERT_NE(t, nullptr) << c.attributes;
    // A missing screen is accepted for the rows=10 case alone. If that case does have a screen, it
    // goes on to the checks below and must have its columns from the width.
    if (!t->screen) {
      EXPECT_EQ(c.rows, 10u) << c.attributes << ": a count of 0 leaves no screen";
      continue;
    }
    EXPECT_EQ(t->screen->row_count, c.rows) << c.attributes;
    // The advance of "0" rounded up to whole pixels, and at least 1 so that the division below
    // never divides by zero.
    int ch = std::max(1, int(std::ceil(p.v()->get_font(p.at(u"t")->get_style(p.v()))->ch_width())));
    uint64_t from_width = uint64_t(std::clamp(p.at(u"t")->content_box(p.v(), 0).width() / ch, 40, 3000));
    EXPECT_EQ(t->screen->column_count, c.columns ? c.columns : from_width) << c.attributes;
  }
  // With 8 pixel columns, 50 pixels would hold 6, so it is the lower bound that gives 40 here.
  terminal_page narrow("<terminal id=t rows=3 style='width:50px'></terminal>");
  EXPECT_EQ(narrow.terminal()->screen->column_count, 40u) << "at least 40 columns";
  terminal_page sized("<terminal id=t rows=3 columns=10 style='display:inline-block'></terminal>");
  html::element* e = sized.at(u"t");
  EXPECT_EQ(e->content_box(sized.v(), 0).width(), 10 * int(std::ceil(sized.v()->get_font(e->get_style(sized.v()))->ch_width())));
  tool::handle<gool::font> f = sized.v()->get_font(e->get_style(sized.v()));
  EXPECT_EQ(e->content_box(sized.v(), 0).height(), 3 * (f->ascent + f->descent)) << "three lines of the font";
}

TEST(TerminalControl, WritesBecomeTextRowsThenChangeAndStateChange) {
  terminal_page p("<terminal id=t rows=4 columns=80></terminal>");
  p.write("abc");
  EXPECT_EQ(p.row_text(0), std::string(80, ' ')) << "the element catches up in the queued tasks";
  EXPECT_EQ(p.take_events(), "t:2(0) t:5(0)");
  ASSERT_EQ(p.row_count(), 2u);
  EXPECT_EQ(p.row_text(0), "abc" + std::string(77, ' '));
  EXPECT_EQ(p.row_text(1), std::string(80, ' '));
  EXPECT_EQ(static_cast<html::element*>(p.at(u"t")->children[0].ptr())->tag_id(), uint32_t(html::tag::id_text));

  // The cursor stands after "abc" on row 0, so the first line break leads to row 1, the next two
  // leave row 2 blank, and "four" lands on row 3, the last of the four.
  p.write("\r\nline two \xF0\x9F\x98\x80\r\n\r\nfour");
  p.take_events();
  ASSERT_EQ(p.row_count(), 4u) << "never past the last row";
  EXPECT_EQ(p.row_text(1).substr(0, 13), "line two \xF0\x9F\x98\x80");
  // The row has 80 cells. The emoji fills one cell but takes a surrogate pair in UTF-16, so 79 + 2
  // = 81 units.
  EXPECT_EQ(p.row(1)->get_text().length(), 81u) << "two units for the emoji";

  // Rows below the shown ones lose their elements: a cleared terminal shows one blank row.
  p.terminal()->clear();
  p.take_events();
  ASSERT_EQ(p.row_count(), 1u);
  EXPECT_EQ(p.row_text(0), std::string(80, ' '));
}

TEST(TerminalControl, RunsOfAttributesCarryTheirMarks) {
  terminal_page p("<terminal id=t rows=3 columns=40></terminal>");
  p.write("\033[31mred\033[7minv\033[0m \033[1;4;44mbu\033[m\033[7mdef\033[m");
  p.take_events();
  // Each range is half open, counted in characters of the row: "red" is 0 to 3, "inv" 3 to 6, the
  // plain space 6, "bu" 7 to 9, "def" 9 to 12. Inverse swaps the colours, so red on the default
  // ground becomes black on background-red, and default text becomes black on background-white.
  struct mark_case {
    int from, to;
    std::vector<const char*> marks, absent;
  } cases[] = {
      {0, 3, {"red"}, {"inverse", "background-red"}},
      {3, 6, {"inverse", "black", "background-red"}, {"red"}},
      {6, 7, {}, {"red", "inverse", "black"}},
      {7, 9, {"bold", "underline", "background-blue"}, {"blue", "red"}},
      {9, 12, {"inverse", "black", "background-white"}, {"bold"}},
  };
  // Fetched before the rewrite and read again after it, so the last check also relies on the row
  // keeping its text node.
  html::text* t = p.row(0);
  for (const mark_case& c : cases)
    for (int i = c.from; i < c.to; ++i) {
      for (const char* m : c.marks) EXPECT_TRUE(t->test_char_mark(i, tool::chars(m))) << i << " " << m;
      for (const char* m : c.absent) EXPECT_FALSE(t->test_char_mark(i, tool::chars(m))) << i << " " << m;
    }
  // Rewritten in plain text, the row's marks go.
  p.write("\033[H\033[2K   plain");
  // The write goes to the home position, erases the line and puts down 8 characters. Checking 12
  // also covers the erased cells 8 to 11, which carried marks before.
  p.take_events();
  for (int i = 0; i < 12; ++i) EXPECT_FALSE(t->test_char_mark(i, tool::chars("red")) || t->test_char_mark(i, tool::chars("inverse"))) << i;

  // The colour number sits in the attribute bits from bit 7 up, so 3 is passed as 3 << 7 = 384. A
  // number that color_name has no name for must give no mark at all.
  for (int n = 0; n <= 9; ++n) {
    std::vector<std::string> names;
    for (const tool::string& s : terminal_ctl::mark_names(n ? uint32_t(n) << 7 : 0)) names.emplace_back(s.c_str());
    const char* name = terminal_ctl::color_name(uint32_t(n));
    EXPECT_EQ(names.size(), name ? 1u : 0u) << n;
    if (name) EXPECT_EQ(names[0], name);
  }
}

TEST(TerminalControl, OneBellPerQueueRun) {
  terminal_page p("<terminal id=t rows=3 columns=40></terminal>");
  // Three bells in two writes, all before the queue runs, make one event. The bell after the next
  // settle rings again, so the merging lasts for one run only.
  p.write("\a\a");
  p.write("\a");
  EXPECT_EQ(p.take_events(), "t:240(0)");
  p.write("\033[1m");
  EXPECT_EQ(p.take_events(), "") << "nothing changed, nothing said";
  p.write("\a");
  EXPECT_EQ(p.take_events(), "t:240(0)");
}

TEST(TerminalControl, CaretBlinksOnTheClockOnlyWhileFocused) {
  terminal_page p("<input id=other><terminal id=t rows=3 columns=40></terminal>");
  terminal_ctl* t = p.terminal();
  p.write("ab");
  p.settle();
  // Moving the testing clock runs nothing by itself: the due timers are fired by hand, and the
  // queue is then settled.
  auto wait = [&](uint32_t ms) {
    winapi_testing::advance_clock(ms);
    p.v()->fire_due_timers();
    p.settle();
  };
  EXPECT_EQ(t->caret_state, terminal_ctl::no_caret);
  p.v()->set_focus(p.at(u"t"), 0, false);
  p.settle();
  EXPECT_EQ(t->caret_state, terminal_ctl::caret_white);
  gool::rect caret = t->caret_rect();
  EXPECT_FALSE(caret.is_empty());
  std::vector<int32_t> phases;
  for (int i = 0; i < 4; ++i) {
    wait(500);
    phases.push_back(t->caret_state);
  }
  // Focus starts in the white phase, so the first 500 ms flip the state to 1 and the fourth flip
  // ends on 2. The 499 ms wait that follows stops one short of the next flip.
  EXPECT_EQ(phases, (std::vector<int32_t>{1, 2, 1, 2}));
  wait(499);
  EXPECT_EQ(t->caret_state, 2) << "not before 500 ms";
  p.v()->set_focus(p.at(u"other"), 0, false);
  p.settle();
  EXPECT_EQ(t->caret_state, terminal_ctl::no_caret);
  wait(1500);
  EXPECT_EQ(t->caret_state, terminal_ctl::no_caret) << "the timer stopped with the focus";

  // The caret box lies after "ab" on the first row.
  p.v()->set_focus(p.at(u"t"), 0, false);
  p.settle();
  // Taken with "ab" already written, so this is the place after two characters, not the row's
  // start.
  gool::rect at_start = t->caret_rect();
  p.write("cd");
  p.settle();
  EXPECT_GT(t->caret_rect().left, at_start.left);
  EXPECT_EQ(t->caret_rect().top, at_start.top);
}

TEST(TerminalControl, FocusInsideGoesToTheTerminal) {
  terminal_page p("<terminal id=t rows=3 columns=40></terminal>");
  p.write("x");
  p.settle();
  // The focus is put on the row's own element, a child of the terminal, and is looked up once the
  // queue has run.
  html::element* row = static_cast<html::element*>(p.at(u"t")->children[0].ptr());
  p.v()->set_focus(row, 0, false);
  p.settle();
  EXPECT_EQ(p.v()->focus_element.lock().ptr(), p.at(u"t"));
}

TEST(TerminalControl, RowsInTheBoxTree) {
  terminal_page p("<terminal id=t rows=4 columns=20></terminal>");
  p.write("\033[32mgreen\033[0m text\r\n\033[1mbold\033[m");
  p.settle();
  EXPECT_BOX_TREE("terminal_rows", p.v(), p.at(u"t"));
}

// Sized by its columns in the master sheet's font, whose "0" is 7.2 pixels wide, the terminal's
// rows fit its box on either back end: no scroll bar, the same box tree.
class TerminalOnEachBackEnd : public mswin::testing::ApplicationFixture {};

TEST_F(TerminalOnEachBackEnd, RowsFitTheColumns) {
  for (const char16_t* command_line : {u"velko.exe", u"velko.exe trovex-gfx=gdi"}) {
    // "velko.exe" is 9 characters long, so index 9 is the terminating zero in the first command
    // line and a space in the second.
    SCOPED_TRACE(command_line[9] ? "GDI+" : "Direct2D");
    ASSERT_NE(start(command_line), nullptr);
    controls_test::controls_page p("<terminal id=t rows=2 columns=36></terminal>");
    EXPECT_BOX_TREE("terminal_columns", p.v(), p.at(u"t"));
  }
}

}  // namespace
