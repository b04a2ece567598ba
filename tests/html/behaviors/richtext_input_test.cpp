// Typing and compositions in the rich-text editor, and cut and paste between it, another rich
// editor and a text area: characters above U+FFFF, ignored control characters, one step for a
// run of typing; composition text shown unrecorded (spaces as no-break spaces only in the rich
// editor) and its result typed; the "richtext" behavior made by name.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "html/behaviors/ctl_factory.h"
#include "html/view/clipboard.h"
#include "html/view/event_key.h"
#include "html/view/user_gesture.h"
#include "richtext_page.h"
#include "support/strings.h"

namespace {

using controls_test::markup_of;
using controls_test::richtext_page;

// Sends one character to the editor's handler and returns whether it was taken. The code is a
// whole code point, not a UTF-16 unit, so values above U+FFFF can be passed directly.
bool type_char(richtext_page& p, int c) {
  html::event_key ev(p.root(), 2);
  ev.key_code = c;
  return p.editor->on_key_char(p.v(), p.root(), ev);
}

// Code 3 shows or replaces the running composition; any other code, 4 in these tests, delivers the
// result. The handlers' answers are dropped, so the tests judge by the tree and the history.
void compose(richtext_page& p, int code, const char16_t* text) {
  html::event_key ev(p.root(), code);
  ev.data = tool::value::make_string(tool::wchars(text));
  if (code == 3) p.editor->on_ime_composition(p.v(), p.root(), ev);
  else p.editor->on_ime_result(p.v(), p.root(), ev);
}

TEST(RichtextInput, Characters) {
  struct char_case {
    const char* name;
    int c;
    bool typed;
    const char* expected;
  };
  // The pair for 0x1F600 follows from UTF-16: less 0x10000 it is 0xF600, whose upper ten bits 0x3D
  // give d83d and lower ten bits 0x200 give de00. 0x110000 is the first value past the Unicode
  // range and has no such pair.
  const char_case cases[] = {
      {"a letter", 'x', true, "div id=\"ed\"\n  p\n    \"axb\"\n"},
      {"above U+FFFF as a surrogate pair", 0x1F600, true, "div id=\"ed\"\n  p\n    \"a\\ud83d\\ude00b\"\n"},
      {"a tab character is ignored", 9, false, "div id=\"ed\"\n  p\n    \"ab\"\n"},
      {"unit separator", 31, false, "div id=\"ed\"\n  p\n    \"ab\"\n"},
      {"delete", 127, false, "div id=\"ed\"\n  p\n    \"ab\"\n"},
      {"past the last code point", 0x110000, false, "div id=\"ed\"\n  p\n    \"ab\"\n"},
  };
  for (const char_case& c : cases) {
    SCOPED_TRACE(c.name);
    richtext_page p("<p>ab</p>");
    p.editor->select(p.v(), p.in({0, 0}, 1), {});
    EXPECT_EQ(type_char(p, c.c), c.typed);
    EXPECT_EQ(p.dump(), c.expected);
    // An ignored character must not leave an empty step behind, so the history is checked together
    // with the tree.
    EXPECT_EQ(p.editor->history.can_undo(), c.typed);
  }
}

TEST(RichtextInput, TypingIsOneStep) {
  richtext_page p("<p>ab</p>");
  p.editor->select(p.v(), p.in({0, 0}, 1), {});
  // The caret is set only once, so the order "xyz" also shows that it moves on behind each typed
  // character.
  for (int c : {'x', 'y', 'z'}) ASSERT_TRUE(type_char(p, c));
  EXPECT_EQ(markup_of(p.root()), "<p>axyzb</p>");
  EXPECT_EQ(p.editor->history.undo_stack.length(), 1u);
  p.editor->history.undo(p.v());
  EXPECT_EQ(markup_of(p.root()), "<p>ab</p>");
}

TEST(RichtextInput, ReadOnlyTakesNothing) {
  richtext_page p("<p>ab</p>", "readonly");
  p.editor->select(p.v(), p.in({0, 0}, 1), {});
  EXPECT_FALSE(type_char(p, 'x'));
  EXPECT_EQ(markup_of(p.root()), "<p>ab</p>");
}

TEST(RichtextInput, Compositions) {
  for (bool plain : {false, true}) {
    SCOPED_TRACE(plain ? "plain" : "rich");
    richtext_page p("<p>ab</p>");
    // The editor is exchanged before the selection is made, because the selection has to be set on
    // the editor that will receive the composition.
    if (plain) p.swap_editor(new controls_test::plain_text_editor());
    p.editor->select(p.v(), p.in({0, 0}, 1), {});
    const std::string before = p.dump();
    compose(p, 3, u"x y");
    EXPECT_EQ(p.dump(), plain ? "div id=\"ed\"\n  p\n    \"ax yb\"\n" : "div id=\"ed\"\n  p\n    \"ax\\u00a0yb\"\n");
    EXPECT_FALSE(p.editor->history.can_undo()) << "a composition is not a step";
    compose(p, 3, u"xz");
    EXPECT_EQ(markup_of(p.root()), "<p>axzb</p>") << "the newer composition replaces the older";
    ASSERT_TRUE(p.editor->cancel_composition(p.v()));
    EXPECT_EQ(p.dump(), before);
    // The result replaces the "k" still shown: "akb" becomes "aK Lb". The one recorded step holds
    // just the typed result, so undoing it gives back "ab" with no trace of the shown text.
    compose(p, 3, u"k");
    compose(p, 4, u"K L");
    EXPECT_EQ(markup_of(p.root()), "<p>aK Lb</p>") << "the result is typed text";
    ASSERT_EQ(p.editor->history.undo_stack.length(), 1u);
    p.editor->history.undo(p.v());
    EXPECT_EQ(p.dump(), before);
  }
}

// A caret whose offset lies past its text's end (scripts may set one): the composition goes in
// at the end and comes out whole.
TEST(RichtextInput, CompositionAtACaretPastTheText) {
  richtext_page p("<p>ab</p>");
  // Offset 7 in a text of two characters is kept as the caret. The composition goes in at 2, and
  // cancelling must take its three characters out from there and not from 7.
  p.editor->select(p.v(), p.in({0, 0}, 7), {});
  ASSERT_TRUE(p.editor->get_caret().is_valid());
  const std::string before = p.dump();
  compose(p, 3, u"k a");
  EXPECT_EQ(p.dump(), "div id=\"ed\"\n  p\n    \"abk\\u00a0a\"\n");
  ASSERT_TRUE(p.editor->cancel_composition(p.v()));
  EXPECT_EQ(p.dump(), before);
}

TEST(RichtextInput, MadeByName) {
  richtext_page p("");
  tool::handle<html::ctl> made = html::create_behavior(p.v(), p.root(), tool::chars("richtext"));
  ASSERT_TRUE(made);
  // The factory returns the general behavior type, so the cast checks the class that was really
  // made, apart from the name it reports.
  EXPECT_NE(dynamic_cast<html::behavior::richtext_ctl*>(made.ptr()), nullptr);
  EXPECT_EQ(test_support::str(made->get_name().to_slice()), "richtext");
}

void clear_clipboard() {
  // The clipboard must be open before it can be emptied. A failed ASSERT here leaves only this
  // helper, and the calling test goes on.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
}

// Cut from one rich editor, pasted into another as HTML, as text alone, and from a text area.
TEST(RichtextInput, CutAndPaste) {
  // The clipboard is shared by all the pages below, so the order of steps matters: this cut feeds
  // the next three pastes, until the text area's cut replaces it.
  richtext_page from("<p>a<b>bc</b>d</p>");
  // The path {0, 1, 0} leads to the text inside the bold element. From offset 0 of "a" to offset 2
  // of "bc" the selection crosses the element's border, and the cut removes the emptied bold
  // element too.
  from.editor->select(from.v(), from.in({0, 1, 0}, 2), from.in({0, 0}, 0));
  ASSERT_TRUE(from.editor->cut(from.v()));
  EXPECT_EQ(markup_of(from.root()), "<p>d</p>");
  ASSERT_EQ(from.editor->history.undo_stack.length(), 1u);

  richtext_page to("<p>xy</p>");
  to.editor->select(to.v(), to.in({0, 0}, 1), {});
  EXPECT_TRUE(to.editor->can_paste());
  EXPECT_FALSE(to.editor->paste(to.v())) << "the page is remote: it reads the clipboard only in a user gesture";
  EXPECT_EQ(markup_of(to.root()), "<p>xy</p>");
  // Opened only after the refused paste above. The gesture belongs to one view, so each page that
  // pastes needs its own scope.
  html::user_gesture_scope gesture(to.v(), true);
  ASSERT_TRUE(to.editor->paste(to.v()));
  EXPECT_EQ(markup_of(to.root()), "<p>xa<b>bc</b>y</p>");
  EXPECT_EQ(test_support::ascii(to.editor->history.undo_stack.last()->name), "insert html");

  richtext_page plain("<p>xy</p>");
  plain.editor->select(plain.v(), plain.in({0, 0}, 1), {});
  html::user_gesture_scope plain_gesture(plain.v(), true);
  // The clipboard still holds the HTML, but `paste_text` takes the text alone, so "abc" arrives
  // without the bold.
  ASSERT_TRUE(plain.editor->paste_text(plain.v()));
  EXPECT_EQ(markup_of(plain.root()), "<p>xabcy</p>");

  controls_test::controls_page area("<textarea id=t>hello</textarea>");
  auto* text_area = controls_test::editor_of(area.at(u"t"));
  ASSERT_NE(text_area, nullptr);
  text_area->select(area.v(), 5, 5);
  {
    html::user_gesture_scope area_gesture(area.v(), true);
    ASSERT_TRUE(text_area->paste(area.v()));
  }
  EXPECT_EQ(area.value_text(u"t"), "helloabc") << "the rich editor's cut as text";
  // The gesture scope has closed by now: cutting needs none, only reading the clipboard does.
  // Offsets 0 to 4 of "helloabc" are "hell".
  text_area->select(area.v(), 0, 4);
  ASSERT_TRUE(text_area->cut(area.v()));
  richtext_page into("<p>xy</p>");
  into.editor->select(into.v(), into.in({0, 0}, 2), {});
  html::user_gesture_scope into_gesture(into.v(), true);
  ASSERT_TRUE(into.editor->paste(into.v()));
  EXPECT_EQ(markup_of(into.root()), "<p>xyhell</p>");

  // `into_gesture` is still open, so the refusals that follow come from the empty clipboard and
  // not from a lacking gesture.
  clear_clipboard();
  EXPECT_FALSE(into.editor->can_paste());
  EXPECT_FALSE(into.editor->paste(into.v()));
  // Caret and anchor are both given and equal, a collapsed selection, which leaves `cut` nothing
  // to take.
  into.editor->select(into.v(), into.in({0, 0}, 1), into.in({0, 0}, 1));
  EXPECT_FALSE(into.editor->cut(into.v())) << "nothing selected";
}

}  // namespace
