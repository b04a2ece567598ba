// The text editors driven through the view: typing within limits and filters, caret moves,
// Enter, deletion, undo, commands, the clipboard, compositions, the password's mask, and a
// seeded run of random edits checked against a model string.
#include <gtest/gtest.h>

#include <random>

#include "controls_page.h"
#include "html/behaviors/control_keys.h"
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/text_editors.h"
#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"
#include "html/view/clipboard.h"
#include "html/view/event_behavior.h"
#include "winapi_testing.h"

namespace {

using controls_test::controls_page;
using test_support::ascii;

using controls_test::editor_of;

struct editor_page : controls_page {
  using controls_page::controls_page;
  // The focus is set outright after the click, so the keys a test sends next reach this element
  // whatever the click did.
  void focus(const char16_t* id) {
    click(id);
    v()->set_focus(at(id), 0, false);
    settle();
  }
};

TEST(TextEditors, FormControlsHaveSizesAndEditors) {
  editor_page p("<input id=a value='Ann'> <input type=password id=b> <textarea id=c rows=4 cols=30></textarea>"
                "<input id=d size=40>");
  for (const char16_t* id : {u"a", u"b", u"c", u"d"}) {
    // The lower bounds are loose on purpose: they show that layout gave the control a real box
    // without tying the test to one font's metrics.
    gool::rect r = p.at(id)->border_box(p.v(), 4);
    EXPECT_GT(r.width(), 10) << ascii(id);
    EXPECT_GT(r.height(), 8) << ascii(id);
    EXPECT_NE(editor_of(p.at(id)), nullptr) << ascii(id);
  }
  EXPECT_LT(p.at(u"a")->border_box(p.v(), 4).width(), p.at(u"d")->border_box(p.v(), 4).width()) << "size 18 against 40";
  EXPECT_GT(p.at(u"c")->border_box(p.v(), 4).height(), p.at(u"a")->border_box(p.v(), 4).height()) << "four rows";
  EXPECT_EQ(p.value_text(u"a"), "Ann");
}

TEST(TextEditors, TypingWithinLimitsAndFilters) {
  // Each refused character beeps once: "abcde" under a limit of 3 loses "d" and "e", so two beeps.
  // A maxlength of 0 means no limit. A filter lists what is let in, with ~ for a range; a leading
  // ^ turns it into what is kept out, and a backslash makes the ~ an ordinary character. A tab is
  // dropped without a beep. Text already in the field counts towards the limit, so "12" leaves
  // room for one more.
  struct limit_case {
    const char* markup;
    std::u16string typed;
    const char* value;
    int beeps;
  } cases[] = {
      {"<input id=e maxlength=3>", u"abcde", "abc", 2},
      {"<input id=e maxlength=0>", u"abcde", "abcde", 0},
      {"<input id=e filter='^0~9'>", u"a1b2", "ab", 2},
      {"<input id=e filter='a~z'>", u"aZb.", "ab", 2},
      {"<input id=e filter='\\~'>", u"~a", "~", 1},
      {"<input id=e>", u"a\tb", "ab", 0},
      {"<input id=e value=12 maxlength=3>", u"xy", "12x", 1},
  };
  for (const limit_case& c : cases) {
    editor_page p(c.markup);
    p.focus(u"e");
    // Cleared after the focus, so that the count holds the beeps of the typing alone.
    winapi_testing::clear_beeps();
    p.type(c.typed);
    EXPECT_EQ(p.value_text(u"e"), c.value) << c.markup;
    EXPECT_EQ(winapi_testing::beep_count(MB_ICONWARNING), c.beeps) << c.markup;
  }
}

TEST(TextEditors, DefaultLengthLimitAndPastesPastIt) {
  editor_page p("<input id=e> <input id=f maxlength=4>");
  p.focus(u"e");
  winapi_testing::clear_beeps();
  auto* ed = editor_of(p.at(u"e"));
  // More than the 4096 units an input takes when it has no maxlength. The paste is cut to the
  // limit, with one beep for the whole paste and not one for each lost character.
  std::u16string big(5000, u'x');
  ed->paste_text(p.v(), tool::wchars(big.data(), big.size()));
  EXPECT_EQ(ed->text_length(), 4096);
  EXPECT_EQ(winapi_testing::beep_count(MB_ICONWARNING), 1);
  // A cut never splits a surrogate pair.
  auto* f = editor_of(p.at(u"f"));
  // The text is five units long, three letters and a pair, against a limit of 4. Cutting at 4
  // would keep only the first half of the pair, so the cut moves back to 3.
  f->paste_text(p.v(), tool::wchars(u"abc\U0001F600"));
  EXPECT_EQ(f->text_slice(), tool::wchars(u"abc"));
}

TEST(TextEditors, CaretMovesAndDeletionByKeys) {
  editor_page p("<input id=e value='one two'>");
  p.focus(u"e");
  auto* ed = editor_of(p.at(u"e"));
  // Each row starts from the caret and anchor the row before it left, so the order matters. With
  // Shift only the caret moves and the anchor stays. Without it, an arrow key on a selection only
  // collapses it to that side: from caret 1 and anchor 0, Right gives 1 and not 2; from caret 7
  // and anchor 1, Left gives 1 and not 6.
  struct key_step {
    int key;
    uint32_t mods;
    int caret, anchor;
  } steps[] = {
      {html::behavior::keys::end, 0, 7, 7},  {html::behavior::keys::left, 0, 6, 6},  {html::behavior::keys::home, 0, 0, 0},    {html::behavior::keys::right, html::behavior::keys::shift, 1, 0},
      {html::behavior::keys::right, 0, 1, 1}, {html::behavior::keys::end, html::behavior::keys::shift, 7, 1}, {html::behavior::keys::left, 0, 1, 1}, {html::behavior::keys::end, html::behavior::keys::ctrl, 7, 7},
  };
  for (const key_step& s : steps) {
    p.key(s.key, s.mods);
    EXPECT_EQ(ed->caret_index(), s.caret) << "key " << s.key << " mods " << s.mods;
    EXPECT_EQ(ed->anchor_index(), s.anchor) << "key " << s.key << " mods " << s.mods;
  }
  // Backspace at the end takes the "o" of "two", then Delete at the start takes the "o" of "one",
  // which leaves "ne tw".
  p.key(html::behavior::keys::backspace);
  p.key(html::behavior::keys::home);
  p.key(html::behavior::keys::del);
  EXPECT_EQ(p.value_text(u"e"), "ne tw");
  EXPECT_FALSE(p.key(html::behavior::keys::enter)) << "Enter goes on from an edit";
}

TEST(TextEditors, EnterInATextAreaAndUndoGrouping) {
  editor_page p("<textarea id=t></textarea>");
  p.focus(u"t");
  p.type(u"ab");
  EXPECT_TRUE(p.key(html::behavior::keys::enter));
  p.type(u"cd");
  EXPECT_EQ(p.value_text(u"t"), "ab\ncd");
  auto* ed = editor_of(p.at(u"t"));
  // The three backspaces take "d", "c" and the line feed. Deletions that follow one another are
  // merged into one undo record, across the line break too.
  p.key(html::behavior::keys::backspace);
  p.key(html::behavior::keys::backspace);
  p.key(html::behavior::keys::backspace);
  EXPECT_EQ(p.value_text(u"t"), "ab");
  p.key('Z', html::behavior::keys::ctrl);
  EXPECT_EQ(p.value_text(u"t"), "ab\ncd") << "one undo re-inserts the three";
  // Undo leaves the text it put back selected: "\ncd" fills 2 to 5. The "x" typed next therefore
  // replaces those three characters and gives "abx".
  EXPECT_EQ(ed->selection_start(), 2);
  EXPECT_EQ(ed->selection_end(), 5);
  p.type(u"x");
  EXPECT_EQ(p.value_text(u"t"), "abx");
  p.key('Z', html::behavior::keys::ctrl);
  EXPECT_EQ(p.value_text(u"t"), "ab\ncd") << "typing over a selection undoes in one step";
  p.v()->set_element_value(p.at(u"t"), tool::value::make_string(u"new"));
  EXPECT_FALSE(ed->can_undo()) << "a value set as a whole clears the history";
}

TEST(TextEditors, CommandsAnsweredAndExecuted) {
  editor_page p("<input id=e value='hello'> <input type=password id=w value='secret'>");
  // A local page: a remote one reads the clipboard only within a user gesture (below).
  p.page.doc->set_url(tool::url("file:///app/page.htm"));
  p.focus(u"e");
  html::element* e = p.at(u"e");
  // The call runs the command as well as answering whether it can, so the checks below are one
  // sequence: selecting all gives copy something to take, cut empties the field, and each paste
  // inserts once more. Reordering them changes the answers.
  auto available = [&](const char16_t* name) {
    return p.v()->check_and_exec_command(e, e, tool::wchars(name), tool::value()) ? "yes" : "no";
  };
  EXPECT_STREQ(available(u"edit:redo"), "no");
  EXPECT_STREQ(available(u"edit:undo"), "no");
  EXPECT_STREQ(available(u"edit:copy"), "no") << "nothing selected";
  EXPECT_STREQ(available(u"edit:selectall"), "yes");
  EXPECT_STREQ(available(u"edit:copy"), "yes");
  EXPECT_STREQ(available(u"edit:cut"), "yes");
  tool::ustring clip;
  ASSERT_TRUE(html::clipboard::get_text(clip));
  EXPECT_EQ(ascii(clip.to_slice()), "hello");
  EXPECT_EQ(p.value_text(u"e"), "");
  EXPECT_STREQ(available(u"edit:paste"), "yes");
  EXPECT_STREQ(available(u"edit:paste"), "yes");
  EXPECT_EQ(p.value_text(u"e"), "hellohello");
  EXPECT_STREQ(available(u"edit:undo"), "yes");
  EXPECT_EQ(p.value_text(u"e"), "") << "the two pastes at the end merged into one step";

  // A password refuses to copy its text.
  p.focus(u"w");
  html::element* w = p.at(u"w");
  auto* pw = editor_of(w);
  pw->select_all(p.v());
  winapi_testing::clear_beeps();
  tool::value out;
  // The return value says that the editor knows the method; the answer itself comes back in out.
  EXPECT_TRUE(pw->call_method_by_name(p.v(), w, tool::chars("canCopy"), nullptr, 0, out));
  EXPECT_FALSE(out.get_bool());
  // The refused copy beeps and leaves the clipboard as the cut above filled it.
  p.key('C', html::behavior::keys::ctrl);
  EXPECT_EQ(winapi_testing::beep_count(MB_ICONWARNING), 1);
  ASSERT_TRUE(html::clipboard::get_text(clip));
  EXPECT_EQ(ascii(clip.to_slice()), "hello") << "the clipboard is untouched";
  EXPECT_EQ(p.value_text(u"w"), "secret");
  tool::ustring shown;
  EXPECT_TRUE(pw->get_value_text(p.v(), w, shown));
  EXPECT_EQ(shown.length(), 6u);
}

// Runs "edit:paste" on the editor when its element's behavior click arrives, as a page's click
// listener would.
class paste_on_click : public html::ctl {
public:
  explicit paste_on_click(html::element* editor) : editor(editor) { subscriptions = 0x100; }
  // Acts once per click and only for this element's own click: the sinking pass, events aimed at
  // other elements and other event types are passed over. Returning false leaves the click
  // unhandled, so it goes on as if nobody had listened.
  bool on_event(html::view* v, html::element* e, html::event& ev) override {
    if (ev.is_sinking() || ev.target.ptr() != e || ev.get_type() != 0) return false;
    v->check_and_exec_command(editor, editor, tool::wchars(u"edit:paste"), tool::value());
    return false;
  }
  // A plain pointer that keeps nothing alive: the editor's element must outlast this behavior. In
  // the test both belong to the same page.
  html::element* editor;
};

// A remote page's script reads the clipboard only while the user acts on the page: a key, or
// a click whose listener pastes; a local page's script pastes at any time. Text given to the
// command is no reading of the clipboard.
TEST(TextEditors, ARemotePageReadsTheClipboardOnlyWithinAUserGesture) {
  for (bool remote : {true, false}) {
    editor_page p("<input id=e> <button id=b>Paste</button>");
    p.page.doc->set_url(tool::url(remote ? "https://example.org/page.htm" : "file:///app/page.htm"));
    html::element* e = p.at(u"e");
    p.at(u"b")->attach_behavior(p.v(), new paste_on_click(e));
    // Filled through the system calls and not by an editor's copy, so the text does not depend on
    // the commands under test. It is closed again before anything is pasted.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    html::clipboard::write_text_formats(u"clip");
    CloseClipboard();
    p.focus(u"e");
    auto* ed = editor_of(e);
    // Calls the editor's method by name outside any input event, as a script running on its own
    // would, so no user gesture is in progress.
    auto from_script = [&](const char* name) {
      tool::value out;
      ed->call_method_by_name(p.v(), e, tool::chars(name), nullptr, 0, out);
      return out.get_bool();
    };
    EXPECT_EQ(from_script("canPaste"), !remote);
    from_script("doPaste");
    EXPECT_EQ(p.value_text(u"e"), remote ? "" : "clip") << remote;
    EXPECT_EQ(p.v()->check_and_exec_command(e, e, tool::wchars(u"edit:paste"), tool::value()), !remote) << remote;
    // Text passed with the command goes in on either page. The local page has pasted "clip" twice
    // by now, by the method and by the command, and ends with "clipclipgiven"; the remote one was
    // refused both times and holds only "given".
    p.v()->check_and_exec_command(e, e, tool::wchars(u"edit:paste"), tool::value::make_string(u"given"));
    EXPECT_EQ(p.value_text(u"e"), remote ? "given" : "clipclipgiven") << remote;
    // Emptied so that both kinds of page expect the same text from here on.
    p.v()->set_element_value(e, tool::value::make_string(u""));
    // The key press is itself the user's gesture, so the remote page may read the clipboard while
    // it is handled.
    p.key('V', html::behavior::keys::ctrl);
    EXPECT_EQ(p.value_text(u"e"), "clip") << remote;
    // The button's behavior pastes while the click is being handled, which counts as within the
    // gesture and adds a second "clip".
    p.click(u"b");
    EXPECT_EQ(p.value_text(u"e"), "clipclip") << remote;
    // The gesture must end with its input event; one left open would let a later script of the
    // remote page read the clipboard.
    EXPECT_FALSE(p.v()->is_user_gesture_in_progress());
  }
}

TEST(TextEditors, PasswordMasksPerCodePoint) {
  editor_page p("<input type=password id=w>");
  p.focus(u"w");
  p.type(u"ab");
  auto* pw = editor_of(p.at(u"w"));
  // One character of two units. The element's own text holds one mask character for each code
  // point, three in all, while the editor keeps the real four units, so positions in the two
  // differ after a pair.
  pw->paste_text(p.v(), tool::wchars(u"\U0001F600"));
  EXPECT_EQ(p.at(u"w")->get_text(), tool::ustring(u"\u25CF\u25CF\u25CF")) << "three shown";
  tool::ustring value_text;
  pw->get_value_text(p.v(), p.at(u"w"), value_text);
  EXPECT_EQ(value_text.length(), 4u) << "four units";
  EXPECT_EQ(pw->text_slice(), tool::wchars(u"ab\U0001F600"));
  p.key(html::behavior::keys::backspace);
  EXPECT_EQ(pw->text_slice(), tool::wchars(u"ab")) << "the pair goes as one";
}

TEST(TextEditors, CompositionShownThenCommitted) {
  editor_page p("<input id=e value='ab'>");
  p.focus(u"e");
  // Puts the caret after "ab", where the composition is to go.
  p.key(html::behavior::keys::end);
  p.v()->on_composition(0, tool::wchars(u"ka"), {}, -1);
  EXPECT_EQ(p.value_text(u"e"), "abka");
  p.v()->on_composition(0, tool::wchars(u"kan"), {}, -1);
  EXPECT_EQ(p.value_text(u"e"), "abkan") << "an update replaces the pending text";
  // Taking the log also empties it, so the check after the commit sees only the events the commit
  // raised.
  p.take();
  p.v()->on_composition(1, tool::wchars(u"KAN"), {}, -1);
  EXPECT_EQ(p.value_text(u"e"), "abKAN");
  EXPECT_NE(p.take().find("e:change(1)"), std::string::npos);
}

TEST(TextEditors, ChangingMayReplaceTheText) {
  editor_page p("<input id=e>");
  p.focus(u"e");
  p.type(u"q");
  // An edit raises "changing" before "change", both with the same reason: 0 for a typed character,
  // 2 for a deletion. The whole log is compared, so an extra or repeated event fails the test as
  // well.
  EXPECT_EQ(p.take(), "e:changing(0) e:change(0)");
  p.key(html::behavior::keys::backspace);
  EXPECT_EQ(p.take(), "e:changing(2) e:change(2)");
}

TEST(TextEditors, WordAndLineSelectionByClicks) {
  editor_page p("<textarea id=t>alpha beta\ngamma</textarea>", 500, 400);
  p.focus(u"t");
  auto* ed = editor_of(p.at(u"t"));
  gool::rect r = p.at(u"t")->border_box(p.v(), 4);
  // A few pixels in from the top left corner, over the first word of the first line.
  gool::point on_alpha{r.left + 8, r.top + 8};
  p.move(on_alpha);
  // This event selects the word under the pointer. The next one, at the same point, widens the
  // selection to the whole line but leaves out the line feed that ends it.
  p.v()->on_mouse(5, 1, 0, on_alpha, 4);
  EXPECT_EQ(ascii(ed->get_selected_text().to_slice()), "alpha");
  p.v()->on_mouse(15, 1, 0, on_alpha, 4);
  EXPECT_EQ(ascii(ed->get_selected_text().to_slice()), "alpha beta");
}

TEST(TextEditors, MisspelledWordsAreMarkedAndReplacedFromTheMenu) {
  editor_page p("<textarea id=t></textarea>");
  p.focus(u"t");
  p.type(u"the wrold here");
  auto* ed = editor_of(p.at(u"t"));
  html::text* t = static_cast<html::text*>(p.at(u"t")->children[0].ptr());
  // The clock is moved by hand, and timers run only when asked. 200 ms is short of the checker's
  // delay; the further 250 bring the total to 450 and past it.
  winapi_testing::advance_clock(200);
  p.v()->fire_due_timers();
  EXPECT_FALSE(t->test_char_mark(5, tool::chars("misspell"))) << "not before 400 ms";
  winapi_testing::advance_clock(250);
  p.v()->fire_due_timers();
  // "wrold" fills 4 to 8, so index 5 lies inside it and index 1 in the correct "the". Whether a
  // checker exists depends on the machine, so a missing mark skips the rest and does not fail.
  if (!t->test_char_mark(5, tool::chars("misspell"))) GTEST_SKIP() << "no checker for the view's language";
  EXPECT_FALSE(t->test_char_mark(1, tool::chars("misspell")));
  // The menu setup with the caret in the word: the word is selected, proposals go on top.
  ed->select(p.v(), 6, 6);
  // The test makes the menu itself and hands it over as the event's source. The editor puts its
  // proposals into it and writes the place to open at into the event's data, which has to be a map
  // for that.
  html::element_handle menu(new html::element(html::tag::id_menu));
  html::event_behavior setup(p.at(u"t"), html::behavior::behavior_code::context_menu_setup);
  setup.set_source(menu.ptr());
  setup.data = tool::value::make_map();
  ed->on_event(p.v(), p.at(u"t"), setup);
  EXPECT_EQ(ascii(ed->get_selected_text().to_slice()), "wrold");
  EXPECT_GT(setup.data.get_item_by_name("x").get_double(), 0) << "the menu opens at the caret";
  html::element* first = menu->children.length() ? static_cast<html::element*>(menu->children[0].ptr()) : nullptr;
  ASSERT_TRUE(first && first->has_class(tool::wchars(u"replacement"))) << "the checker's proposals on top";
  // The menu control raises the item's click; the chosen word replaces the misspelled one.
  tool::ustring word = first->get_text();
  html::event_behavior chosen(first, html::behavior::behavior_code::menu_item_click);
  chosen.set_source(first);
  EXPECT_TRUE(ed->on_event(p.v(), p.at(u"t"), chosen));
  // Built from the proposal that was offered, as the checker decides which word comes first.
  EXPECT_EQ(ed->text_slice(), (tool::ustring(u"the ") + word.to_slice() + tool::wchars(u" here")).to_slice());
}

// Random typing, deleting, selecting, pasting and undoing on a text area, against a model.
TEST(TextEditors, RandomEditsFollowTheModel) {
  editor_page p("<textarea id=t></textarea>");
  p.focus(u"t");
  auto* ed = editor_of(p.at(u"t"));
  // A fixed seed gives the same run each time, so the step number in a failure is enough to reach
  // it again.
  std::mt19937 rng(50);
  std::u16string model;
  std::vector<std::u16string> history;
  // Each edit is made on both the model and the editor, with the selection read before either
  // changes. The history keeps the model as it was before each edit, for the undo case to search.
  for (int step = 0; step < 300; ++step) {
    int op = int(rng() % 6);
    int n = int(model.size());
    switch (op) {
      case 0: {
        char16_t c = char16_t(u'a' + rng() % 26);
        int at = ed->caret_index(), s = ed->selection_start(), e = ed->selection_end();
        (void)at;
        history.push_back(model);
        // With nothing selected the replaced length is 0 and this is a plain insertion; otherwise
        // the character takes the selection's place.
        model.replace(size_t(s), size_t(e - s), 1, c);
        ed->insert_char(p.v(), c);
        break;
      }
      case 1: {
        int s = ed->selection_start(), e = ed->selection_end();
        // At the start of the text with nothing selected there is nothing to delete, so neither
        // side changes and no history is added.
        if (s == e && s == 0) break;
        history.push_back(model);
        // Taking one unit is enough because the run only inserts letters and line feeds, never
        // surrogate pairs.
        if (s == e) model.erase(size_t(s - 1), 1);
        else model.erase(size_t(s), size_t(e - s));
        ed->delete_selection_or_char(p.v(), -1);
        break;
      }
      case 2: {
        // The two ends come in either order, so selections with the caret before the anchor are
        // covered too. An empty text allows only 0.
        int a = n ? int(rng() % (n + 1)) : 0, c = n ? int(rng() % (n + 1)) : 0;
        ed->select(p.v(), a, c);
        break;
      }
      case 3: {
        int s = ed->selection_start(), e = ed->selection_end();
        history.push_back(model);
        // The pasted text has a line feed, so later edits also work across lines.
        model.replace(size_t(s), size_t(e - s), u"xy\nz");
        ed->paste_text(p.v(), tool::wchars(u"xy\nz"));
        break;
      }
      case 4:
        if (!ed->can_undo()) break;
        ed->undo(p.v());
        // An undo restores some earlier text of the history.
        while (!history.empty() && history.back() != std::u16string(ed->text_slice().start, ed->text_slice().length)) history.pop_back();
        ASSERT_FALSE(history.empty()) << "step " << step;
        model = history.back();
        history.pop_back();
        break;
      default: p.v()->update(false); break;
    }
    ASSERT_EQ(std::u16string(ed->text_slice().start, ed->text_slice().length), model) << "step " << step;
    // Edits change the text in place: the number of child nodes must not grow or shrink with them.
    ASSERT_EQ(p.at(u"t")->children.length(), 2u) << "step " << step;
    ASSERT_GE(ed->caret_index(), 0) << "step " << step;
    ASSERT_LE(ed->caret_index(), int(model.size())) << "step " << step;
  }
}

TEST(TextEditors, LongContentKeepsItsLastLineFeed) {
  // Over 32,767 characters the parser hands the content out in several text nodes.
  std::string lines;
  while (lines.size() < 70000) lines += "a line of the text area.\n";
  // The content is 2800 lines of 25 characters, 70000 in all, so it spans at least three text
  // nodes. The maxlength lies above that to keep the limit from cutting it. The second text area
  // checks the last line feed in a short text.
  editor_page p("<textarea id=t maxlength=100000>" + lines + "</textarea><textarea id=s>ab\n</textarea>");
  EXPECT_EQ(p.value_text(u"t").size(), lines.size());
  EXPECT_EQ(p.value_text(u"s"), "ab\n");
}

TEST(TextEditors, LargeInputStaysBounded) {
  editor_page p("<input id=e maxlength=0> <textarea id=t maxlength=0></textarea>");
  p.focus(u"t");
  auto* t = editor_of(p.at(u"t"));
  // Each backspace costs the same (about 0.15 ms under the sanitizers).
  constexpr int length = 10000;
  std::u16string line(length, u'w');
  t->paste_text(p.v(), tool::wchars(line.data(), line.size()));
  t->select_all(p.v());
  EXPECT_EQ(t->selection_end(), length) << "select all takes the whole text";
  // Drops the selection and puts the caret at the end. With all still selected, the first deletion
  // would take the whole text at once.
  t->select(p.v(), length, length);
  for (int i = 0; i < length; ++i) t->delete_selection_or_char(p.v(), -1);
  EXPECT_EQ(t->text_length(), 0);
  // The backspaces were merged as they came, so a single undo brings back all 10000 characters.
  t->undo(p.v());
  EXPECT_EQ(t->text_length(), length) << "one merged record";
  // Lone surrogates typed, pasted and set.
  p.focus(u"e");
  // Half pairs come in by three ways: a first half typed, a second half pasted after it, and a
  // second half set as the whole value. The value ends one unit long, so End, Left and Backspace
  // then work around a lone half and must stay within the text.
  p.type(u"\xD800");
  auto* e = editor_of(p.at(u"e"));
  e->paste_text(p.v(), tool::wchars(u"\xDC00x"));
  p.v()->set_element_value(p.at(u"e"), tool::value::make_string(u"\xDFFF"));
  p.key(html::behavior::keys::end);
  p.key(html::behavior::keys::left);
  p.key(html::behavior::keys::backspace);
  EXPECT_LE(e->text_length(), 1);
}

}  // namespace
