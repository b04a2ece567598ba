// The input-method manager: keyboard layouts per thread with their input methods, the steps of
// a composition reaching the focus window in order with its text, attributes and cursor read
// from the window's context, a completion asked by the window (result and end at once), the
// candidate forms it sets, windows without a context (committed text typed as packets), WM_IME_SETCONTEXT's lParam as
// DefWindowProcW passes it on, the system caret, and input methods that answer badly.
#include <string>
#include <vector>

#include "imm.h"
#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"

namespace {

using window_test::make_window;
using window_test::pump;

// The low word is the language identifier, 0x0411 for Japanese and 0x0409 for US English. The
// leading E is shared by the layouts that ImmIsIME accepts below and is missing from the US one.
constexpr uintptr_t japanese = 0xE0010411, us = 0x04090409;

// What the window read from its context while it handled each WM_IME_COMPOSITION.
struct composition_read {
  // The lParam of the message, whose GCS_ bits say which parts of the composition changed.
  LPARAM flags;
  std::u16string text, result;
  std::vector<BYTE> attributes;
  LONG cursor;
};

// Asks for the size first and then fetches the text. Sizes are in bytes and are rounded up to
// whole characters, so an odd answer of 5 gets room for 3. Zero and the negative IMM_ERROR_ values
// both give an empty string.
std::u16string read_string(HIMC c, DWORD kind) {
  LONG bytes = ImmGetCompositionStringW(c, kind, nullptr, 0);
  if (bytes <= 0) return {};
  std::u16string s(size_t(bytes + 1) / 2, u'\0');
  ImmGetCompositionStringW(c, kind, s.data(), DWORD(bytes));
  return s;
}

// Gives each test a focused window that reads its input context from within WM_IME_COMPOSITION and
// appends what it finds to reads. The tests drive the input method through winapi_testing, pump
// the queue, and compare reads with the messages logged for the window.
struct InputMethods : window_test::WindowTest {
  HWND w = nullptr;
  std::vector<composition_read> reads;
  void SetUp() override {
    WindowTest::SetUp();
    w = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // Compositions go to the focus window, so the window needs the focus before a test composes
    // anything.
    SetForegroundWindow(w);
    SetFocus(w);
    // Handles only WM_IME_COMPOSITION and gives no answer for other messages. It captures this, so
    // it must be removed before the fixture goes away.
    window_test::set_answer([this](HWND hwnd, UINT m, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
      if (m != WM_IME_COMPOSITION) return std::nullopt;
      HIMC c = ImmGetContext(hwnd);
      // The strings are read while the message is being handled, because the context's contents
      // belong to that step and change with the next one. The attributes stay empty here and are
      // filled below only if the context reports some.
      reads.push_back({lparam, read_string(c, GCS_COMPSTR), read_string(c, GCS_RESULTSTR), {}, ImmGetCompositionStringW(c, GCS_CURSORPOS, nullptr, 0)});
      LONG n = ImmGetCompositionStringW(c, GCS_COMPATTR, nullptr, 0);
      if (n > 0) {
        reads.back().attributes.resize(size_t(n));
        ImmGetCompositionStringW(c, GCS_COMPATTR, reads.back().attributes.data(), DWORD(n));
      }
      ImmReleaseContext(hwnd, c);
      return 0;
    });
    // Drains the messages of creating and focusing the window before the log is cleared, so a test
    // sees only what it caused itself.
    pump();
    window_test::clear_log();
  }
  void TearDown() override {
    // Ends a composition the test may have left open and delivers its messages while the window
    // and the handler still exist; only then are the handler, the window and the base fixture
    // taken down.
    winapi_testing::ime_cancel();
    pump();
    window_test::set_answer(nullptr);
    DestroyWindow(w);
    WindowTest::TearDown();
  }
  // Picks the composition messages and WM_CHAR from the window's log in their order. With WM_CHAR
  // among them, an exact comparison also shows that no characters were sent.
  std::vector<UINT> ime_messages() {
    std::vector<UINT> out;
    for (UINT m : window_test::messages(w))
      if (m == WM_IME_STARTCOMPOSITION || m == WM_IME_COMPOSITION || m == WM_IME_ENDCOMPOSITION || m == WM_CHAR) out.push_back(m);
    return out;
  }
};

TEST_F(InputMethods, LayoutsPerThread) {
  EXPECT_EQ(uintptr_t(GetKeyboardLayout(0)), us);
  winapi_testing::set_keyboard_layout(HKL(japanese));
  pump();
  EXPECT_EQ(uintptr_t(GetKeyboardLayout(0)), japanese);
  // Thread 0 means the calling thread, so asking with its own identifier must give the same
  // layout.
  EXPECT_EQ(uintptr_t(GetKeyboardLayout(GetCurrentThreadId())), japanese);
  const window_test::recorded* change = window_test::last_of(w, WM_INPUTLANGCHANGE);
  ASSERT_TRUE(change);
  EXPECT_EQ(uintptr_t(change->lparam), japanese);
  EXPECT_TRUE(ImmIsIME(HKL(japanese)));
  EXPECT_TRUE(ImmIsIME(HKL(uintptr_t(0xE0200804))));
  EXPECT_FALSE(ImmIsIME(HKL(us)));
  // Puts the US layout back, which this test itself expects to find at its start.
  winapi_testing::set_keyboard_layout(HKL(us));
  pump();
}

TEST_F(InputMethods, ACompositionInOrderWithItsText) {
  winapi_testing::ime_composition c;
  c.text = u"\u306B\u307B\u3093";
  // One attribute for each of the three characters; the cursor at 2 stands before the last one,
  // the only one not yet converted.
  c.attributes = {ATTR_TARGET_CONVERTED, ATTR_TARGET_CONVERTED, ATTR_INPUT};
  c.cursor = 2;
  // Both steps are issued before the single pump, yet the first read must still show the
  // composition text and the second only the result: each message is handled with the state of its
  // own step.
  winapi_testing::ime_compose(c);
  winapi_testing::ime_commit(u"\u65E5\u672C");
  pump();
  EXPECT_EQ(ime_messages(), (std::vector<UINT>{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION}));
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_EQ(reads[0].flags, LPARAM(GCS_COMPSTR | GCS_CURSORPOS | GCS_COMPATTR));
  EXPECT_EQ(reads[0].text, c.text);
  EXPECT_EQ(reads[0].attributes, c.attributes);
  EXPECT_EQ(reads[0].cursor, 2);
  EXPECT_TRUE(reads[1].flags & GCS_RESULTSTR);
  EXPECT_EQ(reads[1].result, u"\u65E5\u672C");
  EXPECT_TRUE(reads[1].text.empty());
  EXPECT_FALSE(winapi_testing::ime_state(w).composing);
}

TEST_F(InputMethods, TheWindowCompletesOrCancels) {
  for (DWORD how : {DWORD(CPS_COMPLETE), DWORD(CPS_CANCEL)}) {
    SCOPED_TRACE(how);
    // Both logs are emptied for each pass, since the counts and the order below are those of one
    // pass.
    reads.clear();
    window_test::clear_log();
    winapi_testing::ime_composition c;
    c.text = u"abc";
    winapi_testing::ime_compose(c);
    pump();
    EXPECT_TRUE(winapi_testing::ime_state(w).composing);
    HIMC context = ImmGetContext(w);
    EXPECT_TRUE(ImmNotifyIME(context, NI_COMPOSITIONSTR, how, 0));
    ImmReleaseContext(w, context);
    // At once, without a pump.
    std::vector<UINT> expected{WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION};
    // Completing adds a second WM_IME_COMPOSITION, carrying the result, between the first one and
    // the end; cancelling ends without it.
    if (how == CPS_COMPLETE) expected.insert(expected.begin() + 2, WM_IME_COMPOSITION);
    EXPECT_EQ(ime_messages(), expected);
    if (how == CPS_COMPLETE) {
      EXPECT_EQ(reads.back().result, u"abc");
    }
    EXPECT_FALSE(winapi_testing::ime_state(w).composing);
    // The next composition starts anew.
    winapi_testing::ime_compose(c);
    winapi_testing::ime_cancel();
    pump();
    // The new composition adds three messages, so the log holds 4 + 3 after completing and 3 + 3
    // after cancelling.
    EXPECT_EQ(ime_messages().size(), expected.size() + 3) << "start, composition and end again";
  }
  // The count covers both passes, so a cancel asked through ImmNotifyIME counts as well as a
  // completion, while ime_cancel adds nothing.
  EXPECT_EQ(winapi_testing::ime_state(w).completions, 2u);
}

TEST_F(InputMethods, CandidateFormsAndSetContext) {
  HIMC context = ImmGetContext(w);
  CANDIDATEFORM at{0, CFS_CANDIDATEPOS, {10, 20}, {}};
  CANDIDATEFORM exclude{0, CFS_EXCLUDE, {10, 21}, {10, 21, 30, 41}};
  EXPECT_TRUE(ImmSetCandidateWindow(context, &at));
  EXPECT_TRUE(ImmSetCandidateWindow(context, &exclude));
  // Index 4 is out of range, as a window has candidate forms 0 to 3. The refused call must not be
  // recorded either, which is why two calls are expected below.
  CANDIDATEFORM bad{4, CFS_CANDIDATEPOS, {}, {}};
  EXPECT_FALSE(ImmSetCandidateWindow(context, &bad));
  ImmReleaseContext(w, context);
  std::vector<CANDIDATEFORM> calls = winapi_testing::ime_state(w).candidate_calls;
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].dwStyle, DWORD(CFS_EXCLUDE));
  EXPECT_EQ(calls[1].rcArea.bottom, 41);
  // One bit is taken out of the lParam, so the check tells a value passed on unchanged from a
  // default of showing everything.
  DefWindowProcW(w, WM_IME_SETCONTEXT, TRUE, LPARAM(ISC_SHOWUIALL & ~ISC_SHOWUICOMPOSITIONWINDOW));
  EXPECT_EQ(winapi_testing::ime_state(w).shown_ui, LPARAM(ISC_SHOWUIALL & ~ISC_SHOWUICOMPOSITIONWINDOW));
}

TEST_F(InputMethods, AWindowWithoutAContextGetsCharacters) {
  // A null context with no flags detaches the window's context; IACE_DEFAULT at the end attaches
  // the default one again.
  EXPECT_TRUE(ImmAssociateContextEx(w, nullptr, 0));
  EXPECT_EQ(ImmGetContext(w), nullptr);
  winapi_testing::ime_composition c;
  c.text = u"xy";
  winapi_testing::ime_compose(c);
  winapi_testing::ime_commit(u"\u00E9\u4E2D");
  std::vector<WPARAM> packets;
  // pump returns the messages it took, and each of the two committed characters must be there as a
  // key press of VK_PACKET. The composition itself must leave no message in the window's log.
  for (const MSG& m : pump())
    if (m.message == WM_KEYDOWN && m.wParam == VK_PACKET) packets.push_back(m.wParam);
  EXPECT_TRUE(ime_messages().empty());
  EXPECT_EQ(packets.size(), 2u) << "the text typed as two packets";
  EXPECT_TRUE(ImmAssociateContextEx(w, nullptr, IACE_DEFAULT));
  EXPECT_NE(ImmGetContext(w), nullptr);
}

TEST_F(InputMethods, BadAnswers) {
  winapi_testing::ime_composition c;
  c.text = u"ab";
  c.odd_length = true;
  winapi_testing::ime_compose(c);
  pump();
  HIMC context = ImmGetContext(w);
  // Two characters are 4 bytes, and the odd length adds one.
  EXPECT_EQ(ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0), 5) << "one byte past the text";
  // The forced answer replaces every size, for the text as well as for the cursor, and takes
  // precedence over the odd length that is still set.
  c.forced_answer = IMM_ERROR_GENERAL;
  winapi_testing::ime_compose(c);
  pump();
  EXPECT_EQ(ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0), IMM_ERROR_GENERAL);
  EXPECT_EQ(ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0), IMM_ERROR_GENERAL);
  ImmReleaseContext(w, context);
  EXPECT_EQ(ImmGetCompositionStringW(HIMC(uintptr_t(7)), GCS_COMPSTR, nullptr, 0), IMM_ERROR_GENERAL) << "no such context";
}

// The caret must exist before it can be moved, and it can be destroyed only once; the position
// read back is the one last set.
TEST_F(InputMethods, SystemCaret) {
  POINT p{};
  EXPECT_FALSE(SetCaretPos(1, 2)) << "no caret yet";
  EXPECT_TRUE(CreateCaret(w, nullptr, 1, 1));
  EXPECT_TRUE(SetCaretPos(5, 7));
  EXPECT_TRUE(GetCaretPos(&p));
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 7);
  EXPECT_TRUE(DestroyCaret());
  EXPECT_FALSE(DestroyCaret());
}

}  // namespace
