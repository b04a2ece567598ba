// Activation and focus: the activating part of the show sequence, SetFocus, SetActiveWindow and
// SetForegroundWindow in one model, where the activation goes when windows leave, disabling,
// another application taking the foreground, and activation across threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"

using namespace window_test;

namespace {

class Activation : public WindowTest {};

// Messages about placing, painting and creating windows. Tests pass the list to story to leave
// them out, so that the expected text holds just the activation and focus traffic.
const std::initializer_list<UINT> geometry = {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCPAINT, WM_PAINT,
                                              WM_ERASEBKGND, WM_SHOWWINDOW, WM_GETMINMAXINFO, WM_NCCALCSIZE,
                                              WM_MOVE, WM_SIZE, WM_NCCREATE, WM_CREATE};

// The active and focus windows belong to a thread, while the foreground window is shared by all
// threads, so the three can differ. The defaulted comparison lets one EXPECT_EQ check them
// together.
struct model {
  HWND active, focus, foreground;
  bool operator==(const model&) const = default;
};

std::ostream& operator<<(std::ostream& out, const model& m) {
  return out << "active " << m.active << " focus " << m.focus << " foreground " << m.foreground;
}

// Reads the state as the calling thread sees it, so the same moment can look different from
// another thread.
model now() { return {GetActiveWindow(), GetFocus(), GetForegroundWindow()}; }

TEST_F(Activation, ShowingAWindowActivatesItAndGivesItTheFocus) {
  HWND a = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  clear_log();
  HWND b = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Letters follow the order of the windows passed to story, not the variable names. The old
  // window hears of its deactivation before the new one is activated, and the focus moves only
  // after that.
  EXPECT_EQ(story({a, b}), "B:GETMINMAXINFO B:NCCREATE B:NCCALCSIZE B:CREATE B:SIZE B:MOVE B:SHOWWINDOW "
                           "B:WINDOWPOSCHANGING A:NCACTIVATE A:ACTIVATE B:NCACTIVATE B:ACTIVATE A:KILLFOCUS "
                           "B:SETFOCUS B:NCPAINT B:WINDOWPOSCHANGED");
  EXPECT_EQ(last_of(a, WM_NCACTIVATE)->wparam, WPARAM(FALSE));
  EXPECT_EQ(last_of(a, WM_ACTIVATE)->wparam, WPARAM(WA_INACTIVE));
  // Each side is told about the other: the window losing activation gets the one gaining it, and
  // the reverse.
  EXPECT_EQ(last_of(a, WM_ACTIVATE)->lparam, reinterpret_cast<LPARAM>(b));
  EXPECT_EQ(last_of(b, WM_ACTIVATE)->wparam, WPARAM(WA_ACTIVE));
  EXPECT_EQ(last_of(b, WM_ACTIVATE)->lparam, reinterpret_cast<LPARAM>(a));
  EXPECT_EQ(last_of(a, WM_KILLFOCUS)->wparam, reinterpret_cast<WPARAM>(b));
  EXPECT_EQ(last_of(b, WM_SETFOCUS)->wparam, reinterpret_cast<WPARAM>(a));
  EXPECT_EQ(now(), (model{b, b, b}));
  struct {
    int command;
    bool activates;
  } commands[] = {{SW_SHOWNOACTIVATE, false}, {SW_SHOWNA, false}, {SW_SHOWMINNOACTIVE, false},
                  {SW_SHOW, true},           {SW_SHOWNORMAL, true}, {SW_SHOWMAXIMIZED, true}};
  for (auto& c : commands) {
    // Each round starts with a hidden and b active, so only the command under test can make a
    // active.
    ShowWindow(a, SW_HIDE);
    SetActiveWindow(b);
    ShowWindow(a, c.command);
    EXPECT_EQ(GetActiveWindow() == a, c.activates) << c.command;
    // Undoes a minimised or maximised state, so that it does not carry over into the next command.
    ShowWindow(a, SW_RESTORE);
  }
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(Activation, FocusingAChildOfAnInactiveWindowActivatesItFirst) {
  HWND a = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND child = make_window(WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, a);
  HWND b = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  clear_log();
  EXPECT_EQ(SetFocus(child), b) << "the focus before";
  // Here B is the child and C is window b. Activating the parent first gives it the focus for a
  // moment, and only then does the child take it from the parent.
  EXPECT_EQ(story({a, child, b}, geometry),
            "C:NCACTIVATE C:ACTIVATE A:NCACTIVATE A:ACTIVATE C:KILLFOCUS A:SETFOCUS A:KILLFOCUS B:SETFOCUS");
  EXPECT_EQ(now(), (model{a, child, a}));
  clear_log();
  EXPECT_EQ(SetFocus(child), child);
  EXPECT_EQ(story({a, child, b}), "") << "no change, no message";
  // Clearing the focus leaves the window active, so the active and focus windows part company
  // here.
  EXPECT_EQ(SetFocus(nullptr), child);
  EXPECT_EQ(story({a, child, b}), "B:KILLFOCUS");
  EXPECT_EQ(last_of(child, WM_KILLFOCUS)->wparam, WPARAM(0));
  EXPECT_EQ(now(), (model{a, nullptr, a})) << "keys go to the active window meanwhile";
  EXPECT_EQ(SetFocus(reinterpret_cast<HWND>(0x1234)), nullptr);
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(Activation, ActiveAndForegroundWindowsInOneModel) {
  HWND a = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND b = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND child = make_window(WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, b);
  EXPECT_EQ(SetActiveWindow(a), b) << "the window active before";
  EXPECT_EQ(now(), (model{a, a, a}));
  // A child cannot be the foreground window, so its top-level parent b is taken. The focus goes to
  // b as well, not to the child.
  EXPECT_TRUE(SetForegroundWindow(child)) << "its top-level window";
  EXPECT_EQ(now(), (model{b, b, b}));
  clear_log();
  EXPECT_TRUE(SetForegroundWindow(b));
  EXPECT_EQ(story({a, b, child}), "") << "already in front";
  EnableWindow(a, FALSE);
  EXPECT_FALSE(SetForegroundWindow(a)) << "a disabled window cannot be activated";
  EXPECT_EQ(SetActiveWindow(a), nullptr);
  EXPECT_EQ(GetActiveWindow(), b);
  // Giving up the activation takes the focus and the foreground with it, and still returns the
  // window that was active.
  EXPECT_EQ(SetActiveWindow(nullptr), b);
  EXPECT_EQ(now(), (model{nullptr, nullptr, nullptr}));
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(Activation, WhenTheActiveWindowLeavesTheActivationPassesOn) {
  struct {
    const char* name;
    std::function<void(HWND)> leave;
  } ways[] = {
      {"hidden", [](HWND h) { ShowWindow(h, SW_HIDE); }},
      {"minimised", [](HWND h) { ShowWindow(h, SW_MINIMIZE); }},
      {"destroyed", [](HWND h) { DestroyWindow(h); }},
  };
  for (auto& w : ways) {
    // Later windows lie on top, so from the top down the order is owned, disabled, owner, under.
    // When owned leaves, the owner wins although disabled lies above it; when the owner leaves,
    // disabled is passed over and under is next.
    HWND under = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND owner = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND disabled = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    EnableWindow(disabled, FALSE);
    HWND owned = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, owner);
    w.leave(owned);
    EXPECT_EQ(now(), (model{owner, owner, owner})) << w.name << ": the owner first";
    clear_log();
    w.leave(owner);
    EXPECT_EQ(now(), (model{under, under, under})) << w.name << ": then the next enabled window in the z-order";
    // Destroying adds its own messages at the end: the window has lost activation and focus before
    // it hears WM_DESTROY.
    EXPECT_EQ(story({owner, under}, geometry),
              w.name == std::string("destroyed")
                  ? "A:NCACTIVATE A:ACTIVATE B:NCACTIVATE B:ACTIVATE A:KILLFOCUS B:SETFOCUS A:DESTROY A:NCDESTROY"
                  : "A:NCACTIVATE A:ACTIVATE B:NCACTIVATE B:ACTIVATE A:KILLFOCUS B:SETFOCUS")
        << w.name;
    w.leave(under);
    EXPECT_EQ(now(), (model{nullptr, nullptr, nullptr})) << w.name << ": the last one leaves none";
    // In the destroyed round only disabled is still there, and the calls for the other two simply
    // fail. An owned window goes with its owner.
    for (HWND h : {under, owner, disabled}) DestroyWindow(h);
  }
}

TEST_F(Activation, AHiddenOrDestroyedChildGivesTheFocusToItsParent) {
  HWND top = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND middle = make_window(WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, top);
  HWND inner = make_window(WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, middle);
  SetFocus(inner);
  ShowWindow(inner, SW_HIDE);
  EXPECT_EQ(GetFocus(), middle);
  SetFocus(inner);
  // Takes inner along with middle, so the focus has to climb past both to top.
  DestroyWindow(middle);
  EXPECT_EQ(GetFocus(), top) << "a focus inside a destroyed child";
  EXPECT_EQ(SetFocus(inner), nullptr) << "gone";
  DestroyWindow(top);
}

TEST_F(Activation, DisablingCancelsModesAndTakesTheFocus) {
  HWND top = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND child = make_window(WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, top);
  SetFocus(child);
  SetCapture(top);
  clear_log();
  EnableWindow(top, FALSE);
  // Modes end first, then the focus is taken, and WM_ENABLE comes last. The focus is lost by the
  // child, although it is the parent that was disabled.
  EXPECT_EQ(story({top, child}), "A:CANCELMODE A:CAPTURECHANGED B:KILLFOCUS A:ENABLE");
  EXPECT_EQ(now(), (model{top, nullptr, top})) << "it stays active";
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(SetFocus(child), nullptr) << "inside a disabled window";
  EnableWindow(top, TRUE);
  // Null is the right answer on success too, as nothing had the focus before; the GetFocus below
  // tells this from the refusal above.
  EXPECT_EQ(SetFocus(child), nullptr) << "the focus before";
  EXPECT_EQ(GetFocus(), child);
  DestroyWindow(top);
}

TEST_F(Activation, AnotherApplicationTakingTheForegroundIsAnnounced) {
  HWND a = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND b = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Handles what is still queued from creating the windows, so that it does not show up in the
  // story.
  pump();
  clear_log();
  winapi_testing::switch_application(false);
  // WM_ACTIVATEAPP goes to both top-level windows, while the other messages concern only the one
  // that was active. On the way back the order turns round: the application is announced before
  // its window.
  EXPECT_EQ(story({a, b}), "B:NCACTIVATE B:ACTIVATE A:ACTIVATEAPP B:ACTIVATEAPP B:KILLFOCUS");
  EXPECT_EQ(last_of(a, WM_ACTIVATEAPP)->wparam, WPARAM(FALSE));
  EXPECT_EQ(now(), (model{nullptr, nullptr, nullptr}));
  clear_log();
  winapi_testing::switch_application(true);
  EXPECT_EQ(story({a, b}), "A:ACTIVATEAPP B:ACTIVATEAPP B:NCACTIVATE B:ACTIVATE B:SETFOCUS");
  EXPECT_EQ(last_of(a, WM_ACTIVATEAPP)->wparam, WPARAM(TRUE));
  // The activation returns to the window that had it before the switch.
  EXPECT_EQ(now(), (model{b, b, b}));
  winapi_testing::switch_application(false);
  clear_log();
  // The point falls on b, the window on top. The mouse messages are filtered out of the story
  // below, leaving the activation that the click causes.
  winapi_testing::click({200, 200});
  pump();
  EXPECT_EQ(story({a, b}, {WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}),
            "B:MOUSEACTIVATE A:ACTIVATEAPP B:ACTIVATEAPP B:NCACTIVATE B:ACTIVATE B:SETFOCUS")
      << "a click brings the application back";
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(Activation, AnotherThreadsWindowIsActivatedOnItsOwnThread) {
  // Written on the second thread and read on this one, hence the atomics.
  std::atomic<HWND> theirs{nullptr};
  std::atomic<bool> focused{false};
  std::atomic<DWORD> their_thread{0};
  HWND mine = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  std::thread owner([&] {
    // Notes that the focus has arrived and supplies no result of its own.
    set_answer([&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (m == WM_SETFOCUS) focused = true;
      return std::nullopt;
    });
    // Stored before theirs, because the main thread waits for theirs alone and needs the id later
    // for its WM_QUIT.
    their_thread = GetCurrentThreadId();
    // Created without WS_VISIBLE, so it does not take the activation by itself.
    theirs = make_window(WS_POPUP, {500, 500, 600, 600});
    // The thread has to keep retrieving messages, or the activation sent to its window would never
    // be handled.
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    DestroyWindow(theirs);
  });
  while (!theirs) std::this_thread::yield();
  // Focus and active window can only be set among the calling thread's own windows; the foreground
  // call below has no such limit.
  EXPECT_EQ(SetFocus(theirs), nullptr) << "not this thread's";
  EXPECT_EQ(SetActiveWindow(theirs), nullptr);
  clear_log();
  EXPECT_TRUE(SetForegroundWindow(theirs));
  EXPECT_EQ(GetForegroundWindow(), theirs);
  EXPECT_EQ(story({mine}), "A:NCACTIVATE A:ACTIVATE A:KILLFOCUS") << "this thread lets go at once";
  // SetForegroundWindow can return before the other thread has done its part. This waits for about
  // five seconds at most, after which the comparison below fails instead of the test hanging.
  for (int i = 0; i < 5000 && !focused; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(story({theirs}, geometry), "A:NCACTIVATE A:ACTIVATE A:SETFOCUS") << "on the owner's thread";
  // This thread now has neither an active window nor a focus, although a foreground window exists.
  EXPECT_EQ(now(), (model{nullptr, nullptr, theirs}));
  EXPECT_TRUE(SetForegroundWindow(mine));
  EXPECT_EQ(now(), (model{mine, mine, mine}));
  // WM_QUIT makes GetMessageW return 0, so the loop ends and the window is destroyed by the thread
  // that made it, as Windows requires. The join keeps the variables captured by reference alive
  // until then.
  PostThreadMessageW(their_thread, WM_QUIT, 0, 0);
  owner.join();
  DestroyWindow(mine);
}

}  // namespace
