// The message loop and the wake-up of views: the quit code after earlier messages, message
// filter hooks, the idle turn, and posted work waking its window from any thread.
#include <atomic>
#include <thread>

#include "html/view/view_registry.h"
#include "tool/async/dispatch.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

// Runs the application's message loop on the test's own thread and checks in which order it serves
// posted messages, hooks, dispatched work and the quit. Tests fill the queue first and then start
// the loop, so each has to queue a quit or it would not return. The wake-up and timer tests run no
// loop: they move a manual clock with advance, which decides when timers expire. Work given to a
// view is counted through captured locals, so it has to run or be dropped before the test ends.
class MessageLoop : public WindowFixture {
public:
  using WindowFixture::make_plain_window;
};

// Kept outside the window because the procedure has no object to count in. It belongs to the
// thread, and tests set it to 0 first.
thread_local int loop_test_dispatched = 0;
LRESULT CALLBACK loop_counting_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_APP + 1) ++loop_test_dispatched;
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

HWND loop_counting_window() {
  return MessageLoop::make_plain_window(u"velko-loop-counting", loop_counting_proc, WS_POPUP, {0, 0, 10, 10});
}

// A nonzero answer tells the loop that the message is dealt with. WM_QUIT gets 0 and passes.
LRESULT CALLBACK loop_consuming_filter(int code, WPARAM, LPARAM lparam) {
  auto* msg = reinterpret_cast<MSG*>(lparam);
  return code >= 0 && msg->message == WM_APP + 1 ? 1 : 0;
}

TEST_F(MessageLoop, ReturnsTheQuitCodeAfterEarlierMessages) {
  HWND hwnd = loop_counting_window();
  windows.push_back(hwnd);
  loop_test_dispatched = 0;
  for (int i = 0; i < 3; ++i) PostMessageW(hwnd, WM_APP + 1, 0, 0);
  // The quit is requested before the loop starts, yet the three messages posted earlier must still
  // be dispatched.
  app->quit(3);
  EXPECT_EQ(app->run_message_loop(), 3);
  EXPECT_EQ(loop_test_dispatched, 3);
}

TEST_F(MessageLoop, FilterHookConsumesWithoutDispatch) {
  HWND hwnd = loop_counting_window();
  windows.push_back(hwnd);
  loop_test_dispatched = 0;
  HHOOK hook = SetWindowsHookExW(WH_MSGFILTER, loop_consuming_filter, nullptr, GetCurrentThreadId());
  PostMessageW(hwnd, WM_APP + 1, 0, 0);
  app->quit(0);
  app->run_message_loop();
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(loop_test_dispatched, 0);
}

TEST_F(MessageLoop, IdleTurnRunsTheThreadsDispatcher) {
  bool ran = false;
  tool::async::dispatch::current()->post([&] {
    ran = true;
    app->quit(7);
  });
  EXPECT_EQ(app->run_message_loop(), 7);
  EXPECT_TRUE(ran);
}

TEST_F(MessageLoop, WakeUpIsATimerBelowTheLimitAndAMessageAbove) {
  auto w = make_frame();
  HWND hwnd = w->get_hwnd();
  int ran = 0;
  w->call([&] { ++ran; }, false);
  EXPECT_NE(w->wakeup_timer, 0u);
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, hwnd, messages().idle, messages().idle, PM_NOREMOVE));
  // One millisecond short of the delay nothing may run; the next one completes it.
  advance(window::wakeup_delay_ms - 1);
  EXPECT_EQ(ran, 0);
  advance(1);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(w->wakeup_timer, 0u);  // nothing pending: disarmed

  // 150 waiting calls pass the limit, so an idle message is queued and no clock step is needed.
  // With the earlier call the total is 151.
  for (int i = 0; i < 150; ++i) w->call([&] { ++ran; }, false);
  EXPECT_TRUE(PeekMessageW(&msg, hwnd, messages().idle, messages().idle, PM_NOREMOVE));
  pump();
  EXPECT_EQ(ran, 151);
}

TEST_F(MessageLoop, WorkFromAnotherThreadRunsWithoutWaitingForInput) {
  auto w = make_frame();
  std::atomic<bool> ran{false};
  std::thread other([&] {
    w->call(
        [&] {
          ran = true;
          app->quit(5);
        },
        false);
  });
  // Joining first makes sure the work was queued before the loop starts, so the test does not
  // depend on timing.
  other.join();
  EXPECT_EQ(app->run_message_loop(), 5);  // the manual clock never moves: no timer fires
  EXPECT_TRUE(ran);
}

TEST_F(MessageLoop, DestroyedWindowWithPostedWorkEndsQuietly) {
  auto w = make_frame();
  HWND hwnd = w->get_hwnd();
  int ran = 0;
  w->call([&] { ++ran; }, false);
  DestroyWindow(hwnd);
  advance(window::wakeup_delay_ms * 3);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(w->get_hwnd(), nullptr);
}

TEST_F(MessageLoop, WakeUpOfAWindowWithoutViewIsKilled) {
  auto w = make_frame();
  HWND hwnd = w->get_hwnd();
  w->call([] {}, false);
  html::detach_hwnd(hwnd);
  advance(window::wakeup_delay_ms);
  // The view is attached again after one expiry. A timer still alive would now run the work and
  // leave nothing pending.
  w->set_hwnd(hwnd);
  advance(window::wakeup_delay_ms * 3);  // killed by the first expiry: nothing more arrives
  EXPECT_EQ(w->count_pending(), 1u);
}

class loop_timer_frame : public d2d::frame_window {
public:
  using d2d::frame_window::frame_window;
  bool on_view_timer(uint64_t, uint32_t) override {
    ++fired;
    return true;
  }
  int fired = 0;
};

TEST_F(MessageLoop, WindowTimersHaveAFloorOfTenMilliseconds) {
  auto w = make_frame<loop_timer_frame>();
  // Asks for 1 ms and gets 10: nothing at 9, the first call at 10 and the second at 20.
  w->set_element_timer(nullptr, 1, 9, 0);
  advance(9);
  EXPECT_EQ(w->fired, 0);
  advance(1);
  EXPECT_EQ(w->fired, 1);
  advance(10);
  EXPECT_EQ(w->fired, 2);
  w->kill_element_timer(nullptr, 9, 0);
  advance(30);
  EXPECT_EQ(w->fired, 2);
}

}  // namespace
}  // namespace mswin::testing
