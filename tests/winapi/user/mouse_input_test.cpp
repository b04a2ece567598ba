// Mouse input injected through the testing API: the messages of moves, buttons and the wheel
// with their parameters, double clicks, capture, click activation, disabled and transparent
// windows, and input for another thread's window.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"

using namespace window_test;
namespace input = winapi_testing;

namespace {

// Each test makes windows, drains the queue with pump, clears the log, injects input at screen
// points and pumps again, then compares the logged messages. Where several windows take part,
// story names them A, B, C in the order of its first list and drops the messages in its second,
// which keeps painting and positioning noise out of the expected text. Key and button state,
// capture, the clock, class styles and the answer handler outlive a single step, so tests put back
// what they change before the next case begins.
class MouseInput : public WindowTest {};

// The overlapped test window at (100, 100)-(500, 400) has its client area at (108, 131).
constexpr POINT client_origin{108, 131};

// Sets the class style of the test windows for one test.
struct class_style {
  HWND hwnd;
  DWORD before;
  // The style belongs to the window class, so the change reaches every window of that class until
  // the destructor runs. Bits are only added: passing 0 leaves the class as it was, which the
  // cases without CS_DBLCLKS rely on.
  class_style(HWND h, DWORD add) : hwnd(h), before(GetClassLongW(h, GCL_STYLE)) { SetClassLongW(h, GCL_STYLE, LONG(before | add)); }
  ~class_style() { SetClassLongW(hwnd, GCL_STYLE, LONG(before)); }
};

TEST_F(MouseInput, EachMoveHitTestsSetsTheCursorThenMoves) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  pump();
  struct {
    POINT p;
    const char* expected;
    WPARAM wparam;
    // A client move carries client coordinates, here (92, 69) for the screen point (200, 200),
    // with key flags in wparam. A non-client move carries the screen point itself, with the
    // hit-test code in wparam.
    LPARAM lparam;
  } cases[] = {
      {{200, 200}, "NCHITTEST SETCURSOR MOUSEMOVE", 0, MAKELPARAM(200 - 108, 200 - 131)},
      {{200, 120}, "NCHITTEST SETCURSOR NCMOUSEMOVE", HTCAPTION, MAKELPARAM(200, 120)},
      {{102, 200}, "NCHITTEST SETCURSOR NCMOUSEMOVE", HTLEFT, MAKELPARAM(102, 200)},
      {{50, 50}, "", 0, 0},
  };
  for (auto& c : cases) {
    clear_log();
    // The clock moves before the time is read, so each case has its own time and a message stamped
    // with an earlier case's time would fail the GetMessageTime check.
    winapi_testing::advance_clock(7);
    DWORD now = GetTickCount();
    input::mouse_move(c.p);
    // Read before pump: the position must change on injection, not when the move message is
    // retrieved.
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, c.p.x) << "the cursor moves at once";
    pump();
    EXPECT_EQ(names(messages(hwnd)), c.expected) << c.p.x << "," << c.p.y;
    // The point (50, 50) lies outside the window, so it leaves no move message for the checks
    // below to look at.
    if (!*c.expected) continue;
    recorded move = log().back();
    EXPECT_EQ(move.wparam, c.wparam) << c.expected;
    EXPECT_EQ(move.lparam, c.lparam) << c.expected;
    // The low word is the hit-test code and the high word the message that caused it. A wparam of
    // 0 marks the client case, so HTCLIENT takes its place; the caption case gives HTCAPTION with
    // WM_NCMOUSEMOVE.
    EXPECT_EQ(last_of(hwnd, WM_SETCURSOR)->lparam, MAKELPARAM(c.wparam ? c.wparam : HTCLIENT, move.message));
    EXPECT_EQ(GetMessagePos(), DWORD(MAKELONG(c.p.x, c.p.y)));
    EXPECT_EQ(DWORD(GetMessageTime()), now);
  }
  DestroyWindow(hwnd);
}

TEST_F(MouseInput, ButtonsCarryTheirMessagesAndFlags) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  POINT at{200, 200};
  LPARAM local = MAKELPARAM(at.x - client_origin.x, at.y - client_origin.y);
  struct {
    UINT button;
    bool swapped;
    UINT down, up;
    // The low word holds the buttons that are down and the high word, for the X buttons only,
    // which of them changed.
    WPARAM down_flags;
  } cases[] = {
      {VK_LBUTTON, false, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON},
      {VK_RBUTTON, false, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON},
      {VK_MBUTTON, false, WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON},
      {VK_XBUTTON1, false, WM_XBUTTONDOWN, WM_XBUTTONUP, MAKEWPARAM(MK_XBUTTON1, XBUTTON1)},
      {VK_XBUTTON2, false, WM_XBUTTONDOWN, WM_XBUTTONUP, MAKEWPARAM(MK_XBUTTON2, XBUTTON2)},
      {VK_LBUTTON, true, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON},
  };
  // Placing the cursor first keeps a MOUSEMOVE out of the expected text: the presses below come at
  // the point where the cursor already is.
  input::mouse_move(at);
  pump();
  for (auto& c : cases) {
    // Swapping changes the messages but not the asynchronous key state: in the last case the
    // physical left button reads as down while the window gets the right button's messages.
    input::swap_mouse_buttons(c.swapped);
    EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), c.swapped ? 1 : 0);
    clear_log();
    input::mouse_button(c.button, true, at);
    EXPECT_LT(GetAsyncKeyState(int(c.button)), 0) << "the physical button, at once";
    pump();
    input::mouse_button(c.button, false, at);
    pump();
    std::string expected = "NCHITTEST SETCURSOR " + names({c.down}) + " NCHITTEST SETCURSOR " + names({c.up});
    if (c.up == WM_RBUTTONUP) expected += " CONTEXTMENU";  // the default answer of the right button
    EXPECT_EQ(names(messages(hwnd)), expected) << c.button << " swapped " << c.swapped;
    EXPECT_EQ(last_of(hwnd, c.down)->wparam, c.down_flags) << names({c.down});
    EXPECT_EQ(last_of(hwnd, c.down)->lparam, local);
    // Clearing the low word drops the released button and keeps the X button's number: for
    // XBUTTON2, 0x20040 becomes 0x20000; for the left button the result is 0.
    EXPECT_EQ(last_of(hwnd, c.up)->wparam, c.down_flags & ~WPARAM(0xFFFF)) << "the button is up in its own up";
  }
  input::swap_mouse_buttons(false);
  // Shift and a held button in the flags of a move; the halves are signed under capture.
  input::key(VK_SHIFT, true);
  input::mouse_button(VK_RBUTTON, true, at);
  // Capture is needed because the next point, (50, 60), is outside the window, which would
  // otherwise get no move at all.
  SetCapture(hwnd);
  pump();
  clear_log();
  input::mouse_move({50, 60});
  pump();
  EXPECT_EQ(names(messages(hwnd)), "MOUSEMOVE") << "no hit test and no cursor under capture";
  EXPECT_EQ(log().back().wparam, WPARAM(MK_SHIFT | MK_RBUTTON));
  // The expected values are 50 - 108 = -58 and 60 - 131 = -71. GET_X_LPARAM and GET_Y_LPARAM
  // extend the sign; LOWORD and HIWORD would give large positive numbers.
  EXPECT_EQ(GET_X_LPARAM(log().back().lparam), 50 - client_origin.x);
  EXPECT_EQ(GET_Y_LPARAM(log().back().lparam), 60 - client_origin.y);
  EXPECT_LT(GetKeyState(VK_RBUTTON), 0);
  // The button and Shift go up and are pumped while the capture still holds, so neither stays down
  // for a later test.
  input::mouse_button(VK_RBUTTON, false, {50, 60});
  input::key(VK_SHIFT, false);
  pump();
  ReleaseCapture();
  DestroyWindow(hwnd);
}

TEST_F(MouseInput, DoubleClicksOnlyWithinTimeAndDistanceForClassesThatAsk) {
  HWND hwnd = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  pump();
  // The first click is at (200, 200), or at (200, 120) for the caption. A second press 1 across
  // and 2 up still counts as a double click, while a difference of 3 on either axis, or 501 ms,
  // makes it a plain press.
  struct {
    const char* name;
    bool class_asks;
    DWORD later;
    POINT second;
    UINT expected;
  } cases[] = {
      {"quick and close", true, 300, {201, 198}, WM_LBUTTONDBLCLK},
      {"too late", true, 501, {200, 200}, WM_LBUTTONDOWN},
      {"too far across", true, 100, {203, 200}, WM_LBUTTONDOWN},
      {"too far down", true, 100, {200, 197}, WM_LBUTTONDOWN},
      {"class without CS_DBLCLKS", false, 100, {200, 200}, WM_LBUTTONDOWN},
      {"on the caption, whatever the class", false, 100, {200, 120}, WM_NCLBUTTONDBLCLK},
  };
  for (auto& c : cases) {
    class_style style(hwnd, c.class_asks ? CS_DBLCLKS : 0);
    // The client area starts at y = 131, so a second point above that line means a caption case,
    // whose first click must be on the caption too.
    POINT first = c.second.y < 131 ? POINT{200, 120} : POINT{200, 200};
    input::click(first);
    winapi_testing::advance_clock(c.later);
    clear_log();
    input::mouse_button(VK_LBUTTON, true, c.second);
    pump();
    // Only the last entry is examined, so messages of the first click that arrive in the same pump
    // do no harm.
    EXPECT_EQ(log().back().message, c.expected) << c.name << ": " << names({log().back().message});
    input::mouse_button(VK_LBUTTON, false, c.second);
    // A full second passes, longer than the double-click time, so the first click of the next case
    // cannot pair with this press.
    winapi_testing::advance_clock(1000);
    pump();
  }
  {
    class_style style(hwnd, CS_DBLCLKS);
    input::click({200, 200});
    // The second click completes the pair and uses it up. The clock does not move in between, so
    // the third press is close enough in time and place and is plain only because of that.
    input::click({200, 200});
    clear_log();
    input::mouse_button(VK_LBUTTON, true, {200, 200});
    pump();
    EXPECT_EQ(log().back().message, UINT(WM_LBUTTONDOWN)) << "a third press starts over";
    input::mouse_button(VK_LBUTTON, false, {200, 200});
    pump();
  }
  DestroyWindow(hwnd);
}

TEST_F(MouseInput, TheWheelGivesScreenPointsAndSignedDeltas) {
  HWND parent = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // In screen coordinates the child covers (108, 131) to (208, 231), so the wheel point (150, 150)
  // is over it.
  HWND child = make_window(WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, parent);
  input::key(VK_CONTROL, true);
  input::mouse_move({150, 150});
  pump();
  struct {
    int delta;
    bool horizontal;
    UINT message;
  } cases[] = {{120, false, WM_MOUSEWHEEL}, {-240, false, WM_MOUSEWHEEL}, {120, true, WM_MOUSEHWHEEL}, {-60, true, WM_MOUSEHWHEEL}};
  for (auto& c : cases) {
    clear_log();
    input::mouse_wheel(c.delta, c.horizontal, {150, 150});
    pump();
    EXPECT_EQ(story({parent, child}, {WM_NCHITTEST}), "B:" + names({c.message}) + " A:" + names({c.message}))
        << "the child under the cursor first, then its parent by default";
    const recorded* wheel = last_of(child, c.message);
    ASSERT_NE(wheel, nullptr);
    // The delta is the signed high word of wparam: -240 travels as 0xFF10 and must be read back
    // through a short. The low word holds the key flags, here the held Control key.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel->wparam), c.delta);
    EXPECT_EQ(LOWORD(wheel->wparam), MK_CONTROL);
    // Wheel messages give the screen point; in the child's client coordinates it would be (42,
    // 19).
    EXPECT_EQ(wheel->lparam, MAKELPARAM(150, 150));
  }
  input::key(VK_CONTROL, false);
  DestroyWindow(parent);
}

TEST_F(MouseInput, CaptureTakesEveryMessageAndTellsTheLoser) {
  HWND a = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND b = make_window(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  pump();
  SetCapture(a);
  clear_log();
  input::mouse_move({250, 50});
  input::click({250, 50});
  pump();
  EXPECT_EQ(story({a, b}), "A:MOUSEMOVE A:LBUTTONDOWN A:LBUTTONUP") << "nothing reaches b, nothing activates";
  // A popup without a frame at (0, 0) has client coordinates equal to screen coordinates, so the
  // point stays (250, 50) although it is beyond a's right edge.
  EXPECT_EQ(log()[0].lparam, MAKELPARAM(250, 50)) << "a's client coordinates";
  // Capture belongs to a thread. The other thread's ReleaseCapture therefore must not disturb a's
  // capture, which is checked after the join.
  std::thread([&] {
    EXPECT_EQ(GetCapture(), nullptr) << "another thread does not see it";
    EXPECT_EQ(SetCapture(b), nullptr) << "nor takes it for a window not its own";
    ReleaseCapture();
  }).join();
  EXPECT_EQ(GetCapture(), a);
  clear_log();
  SetCapture(b);
  ReleaseCapture();
  // No pump is needed, as WM_CAPTURECHANGED is sent directly. Its lparam names the window that
  // gains the capture: b in the first message, null after the release.
  EXPECT_EQ(story({a, b}), "A:CAPTURECHANGED B:CAPTURECHANGED");
  EXPECT_EQ(log()[0].lparam, reinterpret_cast<LPARAM>(b));
  EXPECT_EQ(log()[1].lparam, 0);
  clear_log();
  input::mouse_move({50, 50});
  pump();
  EXPECT_EQ(story({a, b}), "A:NCHITTEST A:SETCURSOR A:MOUSEMOVE");
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(MouseInput, AClickActivatesAndFocusesBeforeTheButtonMessage) {
  // The window made last is the active one, so b is made first to be inactive when it is clicked.
  // The cursor is moved over b beforehand to keep the move out of the sequence.
  HWND b = make_window(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  HWND a = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  input::mouse_move({250, 50});
  pump();
  clear_log();
  input::mouse_button(VK_LBUTTON, true, {250, 50});
  pump();
  // The question comes first, then the activation with a losing it before b gains it, then the
  // focus, and only then the cursor and the button message.
  EXPECT_EQ(story({a, b}, {WM_NCHITTEST, WM_NCPAINT, WM_PAINT, WM_ERASEBKGND}),
            "B:MOUSEACTIVATE B:WINDOWPOSCHANGING B:WINDOWPOSCHANGED A:NCACTIVATE A:ACTIVATE B:NCACTIVATE B:ACTIVATE "
            "A:KILLFOCUS B:SETFOCUS B:SETCURSOR B:LBUTTONDOWN");
  const recorded* activate = last_of(b, WM_ACTIVATE);
  EXPECT_EQ(activate->wparam, WPARAM(WA_CLICKACTIVE));
  EXPECT_EQ(activate->lparam, reinterpret_cast<LPARAM>(a));
  EXPECT_EQ(last_of(b, WM_MOUSEACTIVATE)->lparam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  EXPECT_EQ(GetForegroundWindow(), b);
  EXPECT_EQ(GetFocus(), b);
  input::mouse_button(VK_LBUTTON, false, {250, 50});
  pump();
  clear_log();
  // No time passes since the previous click, yet a plain LBUTTONDOWN is expected because the class
  // does not have CS_DBLCLKS.
  input::click({250, 50});
  pump();
  EXPECT_EQ(story({a, b}, {WM_NCHITTEST}), "B:SETCURSOR B:LBUTTONDOWN B:SETCURSOR B:LBUTTONUP")
      << "an active window is not asked";
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(MouseInput, TheMouseActivateAnswerDecides) {
  // The answer settles two separate things: whether the window is activated and whether the press
  // is delivered. In the last case WS_EX_NOACTIVATE overrules an answer of MA_ACTIVATE, but the
  // press still arrives.
  struct {
    LRESULT answer;
    DWORD ex_style;
    bool activates;
    bool delivered;
  } cases[] = {
      {MA_ACTIVATE, 0, true, true},         {MA_ACTIVATEANDEAT, 0, true, false},
      {MA_NOACTIVATE, 0, false, true},      {MA_NOACTIVATEANDEAT, 0, false, false},
      {MA_ACTIVATE, WS_EX_NOACTIVATE, false, true},
  };
  for (auto& c : cases) {
    HWND clicked = make_window(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100}, nullptr, c.ex_style);
    HWND active = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    // The handler holds references to this iteration's clicked and c, so it has to be removed
    // before the iteration ends. Returning nullopt leaves a message to its usual handling.
    set_answer([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (h == clicked && m == WM_MOUSEACTIVATE) return c.answer;
      return std::nullopt;
    });
    pump();
    clear_log();
    input::click({250, 50});
    pump();
    EXPECT_EQ(GetActiveWindow(), c.activates ? clicked : active) << c.answer << " " << c.ex_style;
    EXPECT_EQ(last_of(clicked, WM_LBUTTONDOWN) != nullptr, c.delivered) << c.answer;
    EXPECT_NE(last_of(clicked, WM_LBUTTONUP), nullptr) << "the release is never eaten";
    set_answer(nullptr);
    DestroyWindow(active);
    DestroyWindow(clicked);
  }
}

TEST_F(MouseInput, AClickedChildAsksItsParentAndTheTopLevelWindowTakesTheFocus) {
  HWND other = make_window(WS_POPUP | WS_VISIBLE, {300, 0, 400, 100});
  HWND parent = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND child = make_window(WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, parent);
  // The parent was made after the other window and would already be active; without this the click
  // would ask and activate nothing.
  SetActiveWindow(other);
  pump();
  clear_log();
  input::click({130, 160});
  pump();
  // The child's default procedure hands WM_MOUSEACTIVATE to its parent. The parent is then
  // activated and focused, while the button messages still go to the child.
  EXPECT_EQ(story({parent, child}, {WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE, WM_WINDOWPOSCHANGING,
                                    WM_WINDOWPOSCHANGED, WM_NCPAINT, WM_PAINT, WM_ERASEBKGND, WM_KILLFOCUS}),
            "B:MOUSEACTIVATE A:MOUSEACTIVATE A:NCACTIVATE A:ACTIVATE A:SETFOCUS B:LBUTTONDOWN B:LBUTTONUP");
  // The child's client area starts at (108 + 10, 131 + 10) = (118, 141), so the click at (130,
  // 160) becomes (12, 19).
  EXPECT_EQ(last_of(child, WM_LBUTTONDOWN)->lparam, MAKELPARAM(130 - 118, 160 - 141));
  DestroyWindow(parent);
  DestroyWindow(other);
}

TEST_F(MouseInput, DisabledAndTransparentWindowsPassTheMouseOn) {
  HWND back = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 400, 400});
  HWND front = make_window(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
  // On the screen the child covers (110, 110) to (150, 150). The right and bottom edges are
  // excluded, so the point (150, 150) used below already belongs to front.
  HWND child = make_window(WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, front);
  pump();
  auto moved_over = [&](POINT p) {
    clear_log();
    input::mouse_move(p);
    pump();
    return story({back, front, child}, {WM_NCHITTEST, WM_SETCURSOR});
  };
  EXPECT_EQ(moved_over({120, 120}), "C:MOUSEMOVE");
  EnableWindow(child, FALSE);
  EXPECT_EQ(moved_over({121, 121}), "B:MOUSEMOVE") << "a disabled child leaves the mouse to its parent";
  set_answer([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (h == front && m == WM_NCHITTEST) return HTTRANSPARENT;
    return std::nullopt;
  });
  EXPECT_EQ(moved_over({150, 150}), "A:MOUSEMOVE") << "a transparent window leaves it to the one beneath";
  EXPECT_EQ(WindowFromPoint({150, 150}), back);
  // The transparent answer must go first, or it and not the disabled state would decide the next
  // result.
  set_answer(nullptr);
  EnableWindow(front, FALSE);
  EXPECT_EQ(moved_over({160, 160}), "") << "a disabled window takes no input and hides what is beneath";
  // WindowFromPoint skips the disabled window and finds back, although the mouse input just above
  // did not go through to it.
  EXPECT_EQ(WindowFromPoint({160, 160}), back);
  DestroyWindow(back);
  DestroyWindow(front);
}

TEST_F(MouseInput, CursorPositionAndWindowFromPointFollowTheMouseAndTheZOrder) {
  HWND a = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  HWND b = make_window(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
  input::mouse_move({150, 150});
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(WindowFromPoint(p), b);
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(WindowFromPoint(p), a);
  input::mouse_move({250, 250});
  GetCursorPos(&p);
  EXPECT_EQ(WindowFromPoint(p), b);
  ShowWindow(b, SW_HIDE);
  // The point (250, 250) is outside a, so once b is hidden no test window is left there.
  EXPECT_EQ(WindowFromPoint(p), nullptr) << "no leave message: the window under the cursor is asked";
  pump();
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(MouseInput, InputForAnotherThreadsWindowWaitsInItsQueue) {
  std::atomic<HWND> theirs{nullptr};
  std::atomic<bool> released{false};
  std::atomic<DWORD> their_thread{0};
  std::thread owner([&] {
    set_answer([&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (m == WM_LBUTTONUP) released = true;
      return std::nullopt;
    });
    // The thread id is stored before the window handle. The main thread waits for the handle, so
    // the id is set by the time it posts WM_QUIT.
    their_thread = GetCurrentThreadId();
    theirs = make_window(WS_POPUP | WS_VISIBLE, {500, 500, 600, 600});
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    // A window can only be destroyed by the thread that made it, so this happens here once WM_QUIT
    // has ended the loop.
    DestroyWindow(theirs);
  });
  while (!theirs) std::this_thread::yield();
  HWND mine = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  EXPECT_EQ(GetForegroundWindow(), mine) << "a window shown by the application comes to the front";
  // The owner serves the loss of the activation before it answers this.
  SendMessageW(theirs, WM_NULL, 0, 0);
  pump();
  clear_log();
  input::click({550, 550});
  pump();
  // The owner may already have taken the activation, which this thread hears of; no mouse message.
  EXPECT_EQ(story({mine}, {WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}), "") << "no input for this thread";
  // Waits at least 5 seconds in the worst case, in steps of 1 ms, for the owner to handle the
  // release. If it never does, the comparison below fails instead of the test hanging.
  for (int i = 0; i < 5000 && !released; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(story({theirs}, {WM_NULL, WM_NCPAINT, WM_PAINT, WM_ERASEBKGND, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}),
            "A:NCHITTEST A:SETCURSOR A:MOUSEMOVE A:NCHITTEST A:MOUSEACTIVATE A:NCACTIVATE A:ACTIVATE A:SETFOCUS "
            "A:SETCURSOR A:LBUTTONDOWN A:NCHITTEST A:SETCURSOR A:LBUTTONUP");
  EXPECT_EQ(GetForegroundWindow(), theirs);
  pump();
  // The log has not been cleared since before the click, so this covers both pumps, whichever of
  // them brought the loss of activation.
  EXPECT_EQ(story({mine}), "A:NCACTIVATE A:ACTIVATE A:KILLFOCUS") << "this thread is told when it retrieves messages";
  EXPECT_EQ(GetActiveWindow(), nullptr);
  PostThreadMessageW(their_thread, WM_QUIT, 0, 0);
  // The owner's lambda uses this function's locals by reference, so the thread must end before
  // they do.
  owner.join();
  DestroyWindow(mine);
}

}  // namespace
