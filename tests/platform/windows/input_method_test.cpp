// Input methods in engine windows: compositions of the Japanese, Chinese and Korean input
// methods reach the view in order with their text, target clause and caret, the candidate
// window is placed at the focus element's caret as each language wants it, a click completes a
// composition, WM_IME_SETCONTEXT keeps the system's composition window hidden, and input methods
// that answer badly leave the view with sound values. The focus moving to and from an element
// that takes text shows and closes the touch keyboard on a tablet, or tells the host.
#include <string>
#include <vector>

#include "html/behaviors/ctl.h"
#include "html/behaviors/ctl_factory.h"
#include "html/view/event_focus.h"
#include "html/view/view_callback.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

// Drives a real frame window with simulated input-method messages and checks what comes out at
// three places: the notes its composition overrides record, the window's ime state, and the calls
// the testing API saw. A test picks a layout, focuses an element, composes, pumps, and then
// compares. The order matters: focus_editor empties the notes, so it has to run before the
// composition under test. SetUp loads a page whose div carries the editor behavior and whose
// button asks for no text. The later tests reuse the same window for malformed answers and for the
// touch keyboard.
constexpr uintptr_t layout_japanese = 0xE0010411, layout_chinese = 0xE0200804, layout_korean = 0xE0010412, layout_us = 0x04090409;

// An editor stand-in: it takes the focus and text, asks for the input method, and shows its
// caret at (2, 3) 2 x 20 in its box.
class ime_test_editor : public html::ctl {
public:
  bool is_focusable(const html::element*) const override { return true; }
  int get_text_input_kind() override { return 1; }
  // The rectangle is relative to the element, with right and bottom as edges: 4 - 2 gives the
  // width 2 and 23 - 3 the height 20. The body's padding of 10 moves it to (12, 13) in the view,
  // the position the candidate window is tested against.
  bool get_caret_rect(html::view*, html::element*, gool::rect& out) override {
    out = {2, 3, 4, 23};
    return true;
  }
  bool get_text_input_scope(html::element*, tool::ustring& out) override {
    out = u"text|textMultiLine";
    return true;
  }
  bool on_focus(html::view*, html::element*, html::event& e) override {
    auto& f = static_cast<html::event_focus&>(e);
    // Asking on both codes covers whichever one the view sends for a focus change. Without the
    // flag the element counts as one that did not ask, and the input method is detached as it is
    // for the button.
    if (f.code == html::event_focus::focus_in || f.code == html::event_focus::focus_got) f.wants_text_input = 1;
    return false;
  }
};

class ime_test_editor_factory : public html::ctl_factory {
public:
  tool::handle<html::ctl> create(html::element*) override { return new ime_test_editor(); }
};

// Records what reaches the view's composition entries.
class ime_window : public d2d::frame_window {
public:
  using d2d::frame_window::frame_window;
  // The note is taken before the base class runs, so the notes keep the order of arrival even if
  // the base call leads to further entries.
  bool on_composition_start() override {
    notes.push_back("start");
    return d2d::frame_window::on_composition_start();
  }
  // Turns one call into a line that can be compared as text. Kind 0 becomes "update" and every
  // other kind "result"; clause and caret are added just when they are present, so a missing word
  // in an expected note is itself a check.
  bool on_composition(int kind, tool::wchars text, tool::slice<uint32_t> clause, int32_t caret) override {
    std::string n = kind == 0 ? "update " : "result ";
    // Goes by UTF-16 unit, not by character: U+1F600 is written as <55357><56832>, and a
    // replacement character U+FFFD as <65533>. The notes thus stay ASCII and show whether a pair
    // arrived whole.
    for (char16_t c : text) n += c < 0x80 ? std::string(1, char(c)) : "<" + std::to_string(unsigned(c)) + ">";
    // The second number is the last unit of the clause, not one past it: a target covering the
    // first two of three characters reads "clause 0-1".
    if (clause.length == 2) n += " clause " + std::to_string(clause[0]) + "-" + std::to_string(clause[1]);
    // The lowest int32 value stands for no caret. A caret of 0 is a real position and is written
    // out.
    if (caret != int32_t(0x80000000u)) n += " caret " + std::to_string(caret);
    notes.push_back(n);
    return d2d::frame_window::on_composition(kind, text, clause, caret);
  }
  std::vector<std::string> notes;
};

// A host that takes the touch keyboard's notices.
class ime_test_host : public html::view_callback {
public:
  // Keeps the first unit of the text, or -1 for an empty text, so that showing and hiding can be
  // told apart in one list of numbers. Returning true claims the notice for the host.
  bool on_screen_keyboard(html::view*, tool::wchars text) override {
    notices.push_back(text.length ? int(text[0]) : -1);
    return true;
  }
  std::vector<int> notices;
};

class InputMethodWindows : public WindowFixture {
protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // The behavior has to be registered before load_url, because the page names it in the style of
    // its div.
    html::register_ctl_factory(tool::chars("ime-test-editor"), new ime_test_editor_factory());
    w = make_frame<ime_window>(300, 120);
    ASSERT_TRUE(w->get_hwnd());
    SetForegroundWindow(w->get_hwnd());
    SetFocus(w->get_hwnd());
    ASSERT_TRUE(w->load_url(
        "data:text/html,<html style='margin:0'><body style='margin:0;padding:10px'>"
        "<div id=f style='behavior:ime-test-editor;width:100px;height:30px'></div>"
        "<button id=b>ok</button></body></html>"));
    pump();
    // These are plain pointers into the loaded document and hold no reference. A test that loads
    // another page must look up its own elements and leave these two alone.
    editor = w->get_document()->find_by_id(tool::wchars(u"f", 1));
    button = w->get_document()->find_by_id(tool::wchars(u"b", 1));
    ASSERT_TRUE(editor && button);
  }
  // The composition is cancelled and the layout put back while the window still exists, and the
  // pump delivers the messages this causes. The settings, devices and shell requests belong to the
  // testing API rather than to a window, so they would carry over into the next test if they were
  // not reset here.
  void TearDown() override {
    winapi_testing::ime_cancel();
    winapi_testing::set_keyboard_layout(HKL(layout_us));
    pump();
    winapi_testing::reset_system_settings();
    winapi_testing::reset_keyboard_devices();
    winapi_testing::clear_shell_requests();
    w.reset();
    WindowFixture::TearDown();
  }
  // Pumps so that the window has handled the layout change before a test reads its ime state or
  // composes.
  void layout(uintptr_t hkl) {
    winapi_testing::set_keyboard_layout(HKL(hkl));
    pump();
  }
  // Clears the notes after the pump, so that anything the focus change itself reported is not
  // counted with the composition that follows.
  void focus_editor() {
    w->set_focus(editor, 0, false);
    pump();
    w->notes.clear();
  }
  tool::ustring value_of(html::element* e) {
    tool::value out;
    w->get_element_value(e, out);
    return out.to_string();
  }
  tool::handle<ime_window> w;
  html::element* editor = nullptr;
  html::element* button = nullptr;
};

// Sends the same text "abc" with the cursor after the first character through three languages on
// one window, so each row also shows that the previous one left nothing behind.
TEST_F(InputMethodWindows, CompositionsPerLanguage) {
  // The editor at (10, 10): its caret at (12, 13) 2 x 20 in the view.
  struct row {
    const char* name;
    uintptr_t layout;
    LPARAM flags;  // 0: the testing API's
    // One byte for each character of "abc". The Japanese row marks the first two as target and
    // expects clause 0-1. The Chinese row marks one, yet expects no clause. The Korean row sends
    // none and still expects 0-0, with CS_INSERTCHAR among its flags.
    std::vector<BYTE> attributes;
    const char* update;
    bool caret;     // a system caret, at caret_y
    // The Japanese row expects the bottom of the caret, 13 + 20 = 33, and the Chinese row its top,
    // 13. The Korean row has no system caret, so its 0 is not compared.
    int caret_y;
    int exclude_top;
  } rows[] = {
      {"Japanese", layout_japanese, 0, {ATTR_TARGET_CONVERTED, ATTR_TARGET_CONVERTED, ATTR_INPUT}, "update abc clause 0-1 caret 1", true, 33, 13},
      {"Chinese", layout_chinese, 0, {ATTR_TARGET_CONVERTED, ATTR_INPUT, ATTR_INPUT}, "update abc caret 1", true, 13, 13},
      {"Korean", layout_korean, GCS_COMPSTR | GCS_CURSORPOS | CS_INSERTCHAR, {}, "update abc clause 0-0 caret 1", false, 0, 14},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    layout(r.layout);
    // The window keeps the low 16 bits of the layout handle, the language identifier: 0xE0010411
    // is compared as 0x0411.
    EXPECT_EQ(w->ime.keyboard_layout, uint16_t(r.layout));
    EXPECT_EQ(w->ime.ime_present, 1);
    focus_editor();
    winapi_testing::ime_composition c;
    c.text = u"abc";
    c.attributes = r.attributes;
    c.cursor = 1;
    c.flags = r.flags;
    winapi_testing::ime_compose(c);
    pump();
    // Comparing the whole list also proves that one composition step brings exactly one start and
    // one update.
    EXPECT_EQ(w->notes, (std::vector<std::string>{"start", r.update}));
    EXPECT_EQ(w->ime.caret_created, r.caret ? 1 : 0);
    POINT caret{};
    if (r.caret) {
      GetCaretPos(&caret);
      EXPECT_EQ(caret.x, 12);
      EXPECT_EQ(caret.y, r.caret_y) << "Japanese: the caret's bottom-left";
    }
    // The two calls under test are taken from the end of the list, first the position and then the
    // area to keep free, so calls recorded earlier do not disturb the check.
    std::vector<CANDIDATEFORM> forms = winapi_testing::ime_state(w->get_hwnd()).candidate_calls;
    ASSERT_GE(forms.size(), 2u);
    const CANDIDATEFORM& at = forms[forms.size() - 2];
    const CANDIDATEFORM& exclude = forms.back();
    EXPECT_EQ(at.dwStyle, DWORD(CFS_CANDIDATEPOS));
    EXPECT_EQ(at.ptCurrentPos.x, 12);
    EXPECT_EQ(at.ptCurrentPos.y, 13);
    EXPECT_EQ(exclude.dwStyle, DWORD(CFS_EXCLUDE));
    EXPECT_EQ(exclude.rcArea.top, r.exclude_top) << "Korean: one pixel lower";
    // The Korean area is moved, not shortened: it runs from 14 to 34 where the other rows have 13
    // to 33.
    EXPECT_EQ(exclude.rcArea.bottom - exclude.rcArea.top, 20);
    w->notes.clear();
    // The committed text differs from the composed "abc", so the result note can't come from the
    // text of the last update.
    winapi_testing::ime_commit(u"xyz");
    pump();
    // The composition is over: an empty one follows the result.
    EXPECT_EQ(w->notes, (std::vector<std::string>{"result xyz", "update "}));
    EXPECT_EQ(w->ime.composing, 0);
    EXPECT_EQ(w->ime.caret_created, 0) << "the caret goes with the composition";
  }
}

TEST_F(InputMethodWindows, AClickCompletesTheComposition) {
  layout(layout_japanese);
  focus_editor();
  winapi_testing::ime_composition c;
  c.text = u"kan";
  winapi_testing::ime_compose(c);
  pump();
  EXPECT_EQ(w->ime.composing, 1);
  // The point (200, 100) lies outside the editor, which covers 10 to 110 across and 10 to 40 down.
  // SendMessageW returns after the press is handled, so the release comes second.
  SendMessageW(w->get_hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 100));
  SendMessageW(w->get_hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(200, 100));
  pump();
  EXPECT_EQ(w->ime.composing, 0);
  EXPECT_EQ(winapi_testing::ime_state(w->get_hwnd()).completions, 1u);
  ASSERT_GE(w->notes.size(), 2u);
  // The result is next to last because the empty update that ends a composition comes after it.
  EXPECT_EQ(w->notes[w->notes.size() - 2], "result kan");
}

TEST_F(InputMethodWindows, SetContextHidesTheSystemsCompositionWindow) {
  layout(layout_japanese);
  winapi_testing::ime_set_context(w->get_hwnd(), true);
  EXPECT_EQ(w->ime.ime_enabled, 1);
  // Clears a single bit of the mask: 0xC000000F without 0x80000000 is 0x4000000F. The candidate
  // windows' bits stay set, so the system still draws those.
  EXPECT_EQ(winapi_testing::ime_state(w->get_hwnd()).shown_ui, LPARAM(ISC_SHOWUIALL & ~ISC_SHOWUICOMPOSITIONWINDOW));
  winapi_testing::ime_set_context(w->get_hwnd(), false);
  EXPECT_EQ(w->ime.ime_enabled, 0);
}

TEST_F(InputMethodWindows, TheInputMethodFollowsTheFocus) {
  tool::ustring scope;
  EXPECT_TRUE(editor->get_text_input_scope(w.ptr(), scope));
  EXPECT_TRUE(scope == u"text|textMultiLine");
  EXPECT_FALSE(button->get_text_input_scope(w.ptr(), scope)) << "no behavior writes one";
  focus_editor();
  EXPECT_TRUE(winapi_testing::ime_state(w->get_hwnd()).associated);
  w->set_focus(button, 0, false);
  pump();
  EXPECT_FALSE(winapi_testing::ime_state(w->get_hwnd()).associated) << "detached for an element that did not ask";
  // Coming back checks that detaching is undone, and not just that the window began with an input
  // method attached.
  focus_editor();
  EXPECT_TRUE(winapi_testing::ime_state(w->get_hwnd()).associated);
}

TEST_F(InputMethodWindows, TheTextEditorsTakeCompositionsUnlessReadOnly) {
  // Replaces the page of SetUp, so the fixture's editor and button are not used from here on.
  ASSERT_TRUE(w->load_url("data:text/html,<input id=i><textarea id=t></textarea><input id=r readonly value=fixed>"));
  pump();
  layout(layout_japanese);
  struct row {
    const char16_t* id;
    bool attached;
    const char16_t* composing;  // the editor's text during the composition, then after it is cancelled
    const char16_t* cancelled;
  } rows[] = {{u"i", true, u"abc", u""}, {u"t", true, u"abc", u""}, {u"r", false, u"fixed", u"fixed"}};
  for (const row& r : rows) {
    html::element* e = w->get_document()->find_by_id(tool::wchars(r.id, 1));
    ASSERT_TRUE(e);
    SCOPED_TRACE(char(r.id[0]));
    w->set_focus(e, 0, false);
    pump();
    EXPECT_EQ(winapi_testing::ime_state(w->get_hwnd()).associated, r.attached);
    winapi_testing::ime_composition c;
    c.text = u"abc";
    c.cursor = 3;
    // The composition is sent to the read-only input as well. Its row expects "fixed" both during
    // and after, so the value must survive even when the text arrives.
    winapi_testing::ime_compose(c);
    pump();
    EXPECT_TRUE(value_of(e) == r.composing);
    // Ends the composition before the next row moves the focus, and checks that the uncommitted
    // text is taken out again.
    winapi_testing::ime_cancel();
    pump();
    EXPECT_TRUE(value_of(e) == r.cancelled);
  }
}

TEST_F(InputMethodWindows, BadAnswersOfTheInputMethod) {
  layout(layout_japanese);
  focus_editor();
  // The attributes and the cursor are measured against the text. In "ab" a target at index 2 lies
  // wholly outside and gives no clause, while a target over 1 and 2 is cut to 1-1. Cursors 9 and
  // -4 give no caret, whereas 2, the end of the text, is kept.
  struct row {
    const char* name;
    std::u16string text;
    std::vector<BYTE> attributes;
    LONG cursor;
    LONG forced;
    bool odd;
    // An empty list means that no composition call is expected at all, as for the error code and
    // the impossible length.
    std::vector<std::string> notes;
  } rows[] = {
      {"an error answer", u"abc", {}, 0, IMM_ERROR_GENERAL, false, {}},
      {"a huge answer", u"abc", {}, 0, 0x7FFFFFFF, false, {}},
      {"an odd byte count", u"ab", {}, 1, 0, true, {"update ab caret 1"}},
      {"a clause past the text", u"ab", {ATTR_INPUT, ATTR_INPUT, ATTR_TARGET_CONVERTED}, 0, 0, false, {"update ab caret 0"}},
      {"a clause running past the text", u"ab", {ATTR_INPUT, ATTR_TARGET_CONVERTED, ATTR_TARGET_CONVERTED}, 2, 0, false,
       {"update ab clause 1-1 caret 2"}},
      {"a cursor past the text", u"ab", {}, 9, 0, false, {"update ab"}},
      {"a negative cursor", u"ab", {}, -4, 0, false, {"update ab"}},
      {"lone surrogates", std::u16string(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC00), {}, 0, 0, false,
       {"update a<65533>b<65533> caret 0"}},
      {"a pair", u"\U0001F600", {}, 2, 0, false, {"update <55357><56832> caret 2"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    w->notes.clear();
    winapi_testing::ime_composition c;
    c.text = r.text;
    c.attributes = r.attributes;
    c.cursor = r.cursor;
    c.forced_answer = r.forced;
    c.odd_length = r.odd;
    winapi_testing::ime_compose(c);
    pump();
    std::vector<std::string> updates;
    // The rows follow each other without a cancel in between, so whether one begins with a start
    // depends on the rows before it. Start notes are therefore left out of the comparison.
    for (const std::string& n : w->notes)
      if (n != "start") updates.push_back(n);
    EXPECT_EQ(updates, r.notes);
  }
}

TEST_F(InputMethodWindows, TheTouchKeyboardOnATablet) {
  // A touch screen and no keyboard but a touch pad's.
  winapi_testing::set_system_metric(SM_DIGITIZER, 0x1);
  winapi_testing::set_keyboard_devices({u"USB\\VID_05AC&PID_0291\\1"});
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"IPTip_Main_Window";
  RegisterClassExW(&wc);
  // Gives the view a window of this class to find and close. DefWindowProcW answers SC_CLOSE with
  // WM_CLOSE and that with DestroyWindow, so the handle going dead is proof of the close.
  HWND keyboard = CreateWindowExW(0, u"IPTip_Main_Window", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  windows.push_back(keyboard);
  focus_editor();
  std::vector<winapi_testing::shell_request> shown = winapi_testing::shell_requests();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].file, u"C:\\Program Files\\Common Files\\microsoft shared\\ink\\TabTip.exe");
  w->set_focus(button, 0, false);
  // The keyboard still exists right after the focus change, since its closing waits for messages
  // to be pumped.
  EXPECT_TRUE(IsWindow(keyboard));
  pump();
  EXPECT_FALSE(IsWindow(keyboard)) << "closed by WM_SYSCOMMAND SC_CLOSE";
  // A keyboard of the machine's own: nothing shows.
  winapi_testing::clear_shell_requests();
  // The list of requests has just been emptied, so the check below sees what this focus change
  // asks for and not the earlier start of the keyboard.
  winapi_testing::set_keyboard_devices({u"HID\\VID_046D&PID_C31C\\7"});
  focus_editor();
  EXPECT_TRUE(winapi_testing::shell_requests().empty());
  // A host takes the notices instead: a text to show, none to hide.
  tool::handle<ime_test_host> host(new ime_test_host());
  w->set_window_delegate(host.ptr());
  winapi_testing::set_keyboard_devices({});
  // The editor still has the focus here. Moving to the button gives the empty text, noted as -1,
  // and going back gives a text whose first unit is 1.
  w->set_focus(button, 0, false);
  focus_editor();
  EXPECT_EQ(host->notices, (std::vector<int>{-1, 1}));
  EXPECT_TRUE(winapi_testing::shell_requests().empty());
  // The host is a local of this test while the window lives until TearDown, so the window has to
  // let go of it first.
  w->set_window_delegate(nullptr);
}

}  // namespace
}  // namespace mswin::testing
