// Pasting into the plain editor: the clipboard's text over the caret or a range, cut into lines
// as Python's re.split cuts the whole line it lands in, one undo step; text only (file lists,
// markup and nothing at all are refused), through the commands and drops too; and cut and
// paste between the plain, rich and text area editors.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "html/view/clipboard.h"
#include "html/view/event_exchange.h"
#include "html/view/user_gesture.h"
#include "plaintext_oracle.h"
#include "plaintext_page.h"
#include "richtext_page.h"
#include "support/strings.h"

namespace {

using controls_test::plaintext_page;

void clip_text(const char16_t* text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  html::clipboard::write_text_formats(text);
  CloseClipboard();
}

void clip_data(std::initializer_list<html::clipboard::item*> items) {
  tool::handle<html::clipboard::data> d(new html::clipboard::data());
  for (html::clipboard::item* i : items) d->add_item(i);
  ASSERT_TRUE(html::clipboard::write_data(*d));
}

html::clipboard::file_item* a_file_list() {
  tool::array<tool::ustring> paths;
  paths.push(tool::ustring(u"/tmp/a.txt"));
  return new html::clipboard::file_item(std::move(paths));
}

// The oracle's "a|b" as the page writes lines: "'a'|'b'".
// The oracle's lines as the page shows them: an empty line has no text node.
std::string quoted(const std::string& oracle) {
  std::string out;
  size_t from = 0;
  for (;;) {
    size_t bar = oracle.find('|', from);
    std::string line = oracle.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
    out += line.empty() ? "_" : "'" + line + "'";
    if (bar == std::string::npos) return out;
    out += "|";
    from = bar + 1;
  }
}

TEST(PlaintextClipboard, PastedTextSplitsAsTheRegularExpressionSplits) {
  const std::vector<std::string> pasted = {"x", "x\r\ny", "1\r2\n3\r\n4", "\n", "\r\n", "\r\r\n\n\r", "a\r", "\n\r"};
  // Over the caret between a and b, and over the range from after a to before f.
  std::vector<std::string> whole;
  for (const std::string& t : pasted) whole.push_back("a" + t + "b");
  for (const std::string& t : pasted) whole.push_back("a" + t + "f");
  for (const std::string& t : pasted) whole.push_back(t);
  const std::vector<std::string> expected = controls_test::oracle_lines(whole);
  ASSERT_EQ(expected.size(), whole.size());
  for (size_t i = 0; i < 2 * pasted.size(); ++i) {
    const bool over_range = i >= pasted.size();
    const std::string& t = pasted[i % pasted.size()];
    const std::u16string wide(t.begin(), t.end());
    SCOPED_TRACE((over_range ? "over a range: " : "at the caret: ") + plaintext_page::escaped(tool::wchars(wide.data(), wide.size())));
    plaintext_page p;
    p.reset(over_range ? u"abc\ndef" : u"ab");
    p.settle();
    const std::string before = p.lines();
    ASSERT_TRUE(p.editor->select(p.v(), p.in_line(over_range ? 1 : 0, over_range ? 2 : 1), p.in_line(0, 1)));
    clip_text(wide.c_str());
    html::user_gesture_scope gesture(p.v(), true);
    ASSERT_TRUE(p.editor->can_paste());
    ASSERT_TRUE(p.editor->paste(p.v()));
    EXPECT_EQ(p.lines(), quoted(expected[i]));
    // The caret stands after the pasted text: on its last line, after its last piece.
    const std::string& pieces = expected[i % pasted.size() + 2 * pasted.size()];
    const size_t last_bar = pieces.rfind('|');
    const size_t breaks = size_t(std::count(pieces.begin(), pieces.end(), '|'));
    const size_t column = last_bar == std::string::npos ? 1 + pieces.size() : pieces.size() - last_bar - 1;
    EXPECT_EQ(p.line_position(p.editor->get_caret()), std::to_string(breaks) + ":" + std::to_string(column));
    EXPECT_EQ(p.editor->history.undo_stack.length(), 1u) << "one step";
    p.editor->history.undo(p.v());
    EXPECT_EQ(p.lines(), before) << "undone";
  }
}

// A file list, markup or nothing on the clipboard pastes nothing; with text beside them the
// text alone goes in.
TEST(PlaintextClipboard, TextOnly) {
  plaintext_page p;
  p.reset(u"ab");
  p.settle();
  ASSERT_TRUE(p.editor->select(p.v(), p.in_line(0, 1), {}));
  html::user_gesture_scope gesture(p.v(), true);
  struct {
    const char* name;
    std::initializer_list<html::clipboard::item*> items;
    bool taken;
    const char* lines;
  } cases[] = {
      {"a file list", {a_file_list()}, false, "'ab'"},
      {"markup alone", {new html::clipboard::html_item(tool::string("<b>z</b>"), tool::string())}, false, "'ab'"},
      {"a file list with text", {a_file_list(), new html::clipboard::text_item(tool::ustring(u"q\nr"))}, true, "'aq'|'rb'"},
      {"markup with its text",
       {new html::clipboard::html_item(tool::string("<b>z</b>"), tool::string()), new html::clipboard::text_item(tool::ustring(u"z"))},
       true,
       "'azb'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tool::handle<html::clipboard::data> d(new html::clipboard::data());
    for (html::clipboard::item* i : c.items) d->add_item(i);
    EXPECT_EQ(p.editor->paste_data(p.v(), *d, {}), c.taken);
    EXPECT_EQ(p.lines(), c.lines);
    if (c.taken) p.editor->history.undo(p.v());
  }

  clip_data({a_file_list()});
  EXPECT_FALSE(p.editor->can_paste()) << "files are no text";
  EXPECT_FALSE(p.editor->paste(p.v()));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_FALSE(p.editor->can_paste());
  EXPECT_FALSE(p.editor->paste(p.v()));
  clip_text(u"t");
  EXPECT_TRUE(p.editor->can_paste());
  p.editor->select(p.v(), {}, {});
  EXPECT_FALSE(p.editor->can_paste()) << "no caret";
  EXPECT_EQ(p.lines(), "'ab'");
  EXPECT_FALSE(p.editor->history.can_undo());
}

// The editing commands reach the plain editor's paste: markup on the clipboard goes in as its
// text.
TEST(PlaintextClipboard, PasteCommandsTakeTheText) {
  for (const char16_t* command : {u"edit:paste", u"edit:paste-text"}) {
    SCOPED_TRACE(test_support::ascii(tool::wchars(command)));
    plaintext_page p;
    p.reset(u"ab");
    p.settle();
    ASSERT_TRUE(p.editor->select(p.v(), p.in_line(0, 1), {}));
    clip_data({new html::clipboard::html_item(tool::string("<html><body><b>z\n</b></body></html>"), tool::string()),
               new html::clipboard::text_item(tool::ustring(u"z\ny"))});
    html::user_gesture_scope gesture(p.v(), true);
    EXPECT_TRUE(p.v()->check_and_exec_command(p.root(), p.root(), tool::wchars(command), tool::value()));
    EXPECT_EQ(p.lines(), "'az'|'yb'");
  }
}

// A drop is a paste at the pointer: of data with markup, the text alone.
TEST(PlaintextClipboard, DropsPasteTheirText) {
  plaintext_page p;
  p.reset(u"abcd");
  p.settle();
  gool::rect box = p.in_line(0, 2).caret_rect(p.v());
  tool::handle<html::clipboard::data> d(new html::clipboard::data());
  d->add_item(new html::clipboard::html_item(tool::string("<b>q</b>"), tool::string()));
  d->add_item(new html::clipboard::text_item(tool::ustring(u"x\ny")));
  html::event_exchange drop(p.root(), html::event_exchange::drop);
  drop.view_position = {box.left, (box.top + box.bottom) / 2};
  drop.exchanged = d;
  drop.operation = 1;
  EXPECT_TRUE(p.editor->on_exchange(p.v(), p.root(), drop));
  EXPECT_EQ(p.lines(), "'abx'|'ycd'");
}

TEST(PlaintextClipboard, RemotePagesPasteOnlyInAGesture) {
  plaintext_page p;
  p.reset(u"ab");
  p.settle();
  ASSERT_TRUE(p.editor->select(p.v(), p.in_line(0, 1), {}));
  clip_text(u"x");
  EXPECT_FALSE(p.editor->paste(p.v()));
  EXPECT_EQ(p.lines(), "'ab'");
}

// Lines cut from the plain editor paste into a rich editor and a text area as text, and what
// those cut pastes into the plain editor as lines of text, without markup.
TEST(PlaintextClipboard, CutAndPasteBetweenEditors) {
  plaintext_page plain;
  plain.reset(u"abc\ndef");
  plain.settle();
  ASSERT_TRUE(plain.editor->select(plain.v(), plain.in_line(1, 2), plain.in_line(0, 1)));
  ASSERT_TRUE(plain.editor->cut(plain.v()));
  EXPECT_EQ(plain.lines(), "'af'");
  EXPECT_EQ(plain.line_position(plain.editor->get_caret()), "0:1");
  plain.editor->history.undo(plain.v());
  EXPECT_EQ(plain.lines(), "'abc'|'def'") << "the cut undone";

  controls_test::richtext_page rich("<p>xy</p>");
  rich.editor->select(rich.v(), rich.in({0, 0}, 1), {});
  {
    html::user_gesture_scope gesture(rich.v(), true);
    ASSERT_TRUE(rich.editor->paste(rich.v()));
  }
  EXPECT_EQ(controls_test::markup_of(rich.root()), "<p>xbc</p><p>dey</p>");

  controls_test::controls_page area("<textarea id=t>hello</textarea>");
  auto* text_area = controls_test::editor_of(area.at(u"t"));
  ASSERT_NE(text_area, nullptr);
  text_area->select(area.v(), 5, 5);
  {
    html::user_gesture_scope gesture(area.v(), true);
    ASSERT_TRUE(text_area->paste(area.v()));
  }
  EXPECT_EQ(plaintext_page::escaped(area.value(u"t").to_string().to_slice()), "hellobc\\u000d\\u000ade");

  // Back the other way: the rich editor's cut keeps its markup to itself.
  rich.editor->select(rich.v(), rich.in({0, 0}, 3), rich.in({0, 0}, 0));
  ASSERT_TRUE(rich.editor->cut(rich.v()));
  ASSERT_TRUE(plain.editor->select(plain.v(), plain.in_line(1, 0), {}));
  html::user_gesture_scope plain_gesture(plain.v(), true);
  ASSERT_TRUE(plain.editor->paste(plain.v()));
  EXPECT_EQ(plain.lines(), "'abc'|'xbcdef'");

  text_area->select(area.v(), 0, 4);
  ASSERT_TRUE(text_area->cut(area.v()));
  ASSERT_TRUE(plain.editor->select(plain.v(), plain.in_line(0, 3), {}));
  ASSERT_TRUE(plain.editor->paste(plain.v()));
  EXPECT_EQ(plain.lines(), "'abchell'|'xbcdef'");
}

}  // namespace
