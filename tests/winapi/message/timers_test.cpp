// Timers on the manual clock: the minimum delay, replacing, killing, timer procedures, timers
// of other threads' windows, and the cost of many timers.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "support/thread_cpu_time.h"
#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"

using namespace window_test;

namespace {

class Timers : public WindowTest {};

int timer_messages(HWND hwnd, UINT_PTR id) {
  int n = 0;
  for (const MSG& m : pump())
    if (m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == id) ++n;
  return n;
}

TEST_F(Timers, FireWhenDueAtLeastTenMillisecondsApartAndNeverTwice) {
  HWND hwnd = make_window(WS_POPUP);
  EXPECT_EQ(SetTimer(hwnd, 5, 1, nullptr), UINT_PTR(5));
  winapi_testing::advance_clock(9);
  EXPECT_EQ(timer_messages(hwnd, 5), 0) << "raised to 10 ms";
  winapi_testing::advance_clock(1);
  EXPECT_EQ(timer_messages(hwnd, 5), 1);
  winapi_testing::advance_clock(100);
  EXPECT_EQ(timer_messages(hwnd, 5), 1) << "a late timer fires once";
  EXPECT_EQ(timer_messages(hwnd, 5), 0);
  DestroyWindow(hwnd);
}

// A short timer that is due again whenever the queue is looked at must not keep another one
// from firing: the timer due the longest comes first.
TEST_F(Timers, ATimerDueAgainNeverStarvesOneDueLonger) {
  HWND hwnd = make_window(WS_POPUP);
  SetTimer(hwnd, 1, 10, nullptr);
  SetTimer(hwnd, 2, 10, nullptr);
  winapi_testing::advance_clock(10);
  std::vector<UINT_PTR> fired;
  MSG m;
  for (int step = 0; step < 3; ++step) {
    ASSERT_TRUE(PeekMessageW(&m, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE));
    fired.push_back(m.wParam);
    winapi_testing::advance_clock(10);
  }
  EXPECT_EQ(fired, (std::vector<UINT_PTR>{1, 2, 1}));
  DestroyWindow(hwnd);
}

TEST_F(Timers, TheSameIdentifierReplacesAndKillingDropsWhatIsDue) {
  HWND hwnd = make_window(WS_POPUP);
  SetTimer(hwnd, 1, 10, nullptr);
  SetTimer(hwnd, 1, 50, nullptr);
  winapi_testing::advance_clock(20);
  EXPECT_EQ(timer_messages(hwnd, 1), 0);
  winapi_testing::advance_clock(30);
  EXPECT_EQ(timer_messages(hwnd, 1), 1);
  winapi_testing::advance_clock(50);
  EXPECT_TRUE(KillTimer(hwnd, 1));
  EXPECT_EQ(timer_messages(hwnd, 1), 0);
  EXPECT_FALSE(KillTimer(hwnd, 1));
  DestroyWindow(hwnd);
}

TEST_F(Timers, DispatchCallsTheTimersOwnProcedureOnly) {
  HWND hwnd = make_window(WS_POPUP);
  static int calls;
  calls = 0;
  TIMERPROC proc = [](HWND, UINT, UINT_PTR, DWORD) { ++calls; };
  SetTimer(hwnd, 2, 10, proc);
  winapi_testing::advance_clock(10);
  clear_log();
  pump();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(names(messages(hwnd)), "") << "the procedure, not the window, gets it";
  PostMessageW(hwnd, WM_TIMER, 2, reinterpret_cast<LPARAM>(&timer_messages));
  PostMessageW(hwnd, WM_TIMER, 3, reinterpret_cast<LPARAM>(proc));
  pump();
  EXPECT_EQ(calls, 1) << "made-up timer procedures are not called";
  DestroyWindow(hwnd);
}

TEST_F(Timers, ThreadTimersAndOtherThreadsWindows) {
  UINT_PTR id = SetTimer(nullptr, 0, 10, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_NE(SetTimer(nullptr, 0, 10, nullptr), id);
  winapi_testing::advance_clock(10);
  int thread_timers = 0;
  for (const MSG& m : pump())
    if (m.message == WM_TIMER && !m.hwnd) ++thread_timers;
  EXPECT_EQ(thread_timers, 2);
  KillTimer(nullptr, id);
  HWND hwnd = make_window(WS_POPUP);
  std::thread([&] {
    EXPECT_EQ(SetTimer(hwnd, 1, 10, nullptr), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  }).join();
  DestroyWindow(hwnd);
}

TEST_F(Timers, MovingTheClockWakesAWaitingThread) {
  HWND hwnd = make_window(WS_POPUP);
  SetTimer(hwnd, 1, 30, nullptr);
  std::thread mover([] { winapi_testing::advance_clock(30); });
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_TIMER), WAIT_OBJECT_0);
  mover.join();
  EXPECT_EQ(timer_messages(hwnd, 1), 1);
  DestroyWindow(hwnd);
}

// Arming n intervals, taking each once when due, then killing half and destroying the window
// with the rest: the CPU time of the whole, at n timers.
double many_timers_seconds(int n) {
  HWND hwnd = make_window(WS_POPUP);
  double start = test_support::thread_cpu_seconds();
  for (int id = 1; id <= n; ++id) SetTimer(hwnd, UINT_PTR(id), 10 + UINT(id % 50), nullptr);
  winapi_testing::advance_clock(60);
  MSG m;
  int taken = 0;
  while (taken < n && PeekMessageW(&m, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE)) ++taken;
  for (int id = 1; id <= n; id += 2) KillTimer(hwnd, UINT_PTR(id));
  DestroyWindow(hwnd);
  double seconds = test_support::thread_cpu_seconds() - start;
  EXPECT_EQ(taken, n);
  return seconds;
}

// Each step quadruples the timers: linear work grows about fourfold (a little more with the
// logarithm of the indexes), a scan of the list per call sixteenfold.
TEST_F(Timers, ManyTimersCostInProportionToTheirNumber) {
  constexpr int sizes[] = {1500, 6000, 24000};
  constexpr double bound = 8;
  for (int step = 0; step + 1 < 3; ++step) {
    auto t = test_support::least_until_held([&] { return many_timers_seconds(sizes[step]); },
                                            [&] { return many_timers_seconds(sizes[step + 1]); },
                                            [&](double small, double large) { return large < small * bound; });
    EXPECT_LT(t.large, t.small * bound) << sizes[step] << " timers took " << t.small << " s, " << sizes[step + 1]
                                        << " took " << t.large << " s";
  }
}

}  // namespace
