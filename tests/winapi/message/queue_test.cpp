// The thread queue: retrieval order, filters, WM_QUIT, sending across threads, posting from
// other threads and waiting.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"

using namespace window_test;

namespace {

class Queue : public WindowTest {};

std::vector<UINT> numbers(const std::vector<MSG>& taken) {
  std::vector<UINT> out;
  for (const MSG& m : taken) out.push_back(m.message);
  return out;
}

// Sets up one message of each kind in an order unlike the expected one, so the result shows the
// queue's ranking and not the order of arrival.
TEST_F(Queue, RetrievalOrder) {
  HWND hwnd = make_window(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  pump();  // the first paint
  SetTimer(hwnd, 1, 10, nullptr);
  winapi_testing::advance_clock(10);
  InvalidateRect(hwnd, nullptr, FALSE);
  PostMessageW(hwnd, WM_USER, 0, 0);
  // WM_QUIT is held back until the posted messages are gone, so the later WM_USER + 1 still comes
  // out before it.
  PostQuitMessage(3);
  PostMessageW(hwnd, WM_USER + 1, 0, 0);
  std::thread sender([&] { SendMessageW(hwnd, WM_USER + 2, 0, 0); });
  // Returns once the other thread's message is waiting, without answering it, so it is certainly
  // pending when the loop starts.
  MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_SENDMESSAGE);
  clear_log();
  std::vector<MSG> taken;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    taken.push_back(msg);
    // Painting has to be dispatched, as WM_PAINT comes back until the window's invalid area is
    // validated. WM_QUIT belongs to no window, so there is nothing to dispatch.
    if (msg.message != WM_QUIT) DispatchMessageW(&msg);
  }
  // The sender is blocked until the loop above answers it, so joining any earlier would hang.
  sender.join();
  EXPECT_EQ(names(messages(hwnd)).substr(0, 6), "USER+2") << "sent messages are answered first";
  EXPECT_EQ(names(numbers(taken)), "USER USER+1 QUIT PAINT TIMER");
  EXPECT_EQ(taken[2].wParam, WPARAM(3));
  DestroyWindow(hwnd);
}

TEST_F(Queue, FiltersAndNoRemove) {
  HWND a = make_window(WS_POPUP), b = make_window(WS_POPUP);
  PostMessageW(a, WM_USER, 0, 0);
  PostMessageW(b, WM_USER + 1, 0, 0);
  PostMessageW(nullptr, WM_USER + 2, 0, 0);
  MSG msg;
  // Left in the queue by PM_NOREMOVE, this message is found again by the range filter below.
  ASSERT_TRUE(PeekMessageW(&msg, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, UINT(WM_USER + 1));
  ASSERT_TRUE(PeekMessageW(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT(WM_USER + 2)) << "messages without a window only";
  // The filter passes over the older message for a, which stays queued for the unfiltered call.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, b);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, a);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(Queue, GetMessageEndsWithQuitAfterEarlierPosts) {
  HWND hwnd = make_window(WS_POPUP);
  PostMessageW(hwnd, WM_USER, 0, 0);
  PostQuitMessage(7);
  MSG msg;
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, UINT(WM_USER));
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE);
  EXPECT_EQ(msg.wParam, WPARAM(7));
  // An invalid window gives -1, not FALSE, so a loop that only tests for nonzero would not stop on
  // it.
  EXPECT_EQ(GetMessageW(&msg, reinterpret_cast<HWND>(0x999), 0, 0), -1);
  DestroyWindow(hwnd);
}

TEST_F(Queue, CrossThreadSendWaitsUntilTheTargetRetrieves) {
  HWND hwnd = make_window(WS_POPUP);
  set_answer([](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_USER) return LRESULT(w * 2);
    return std::nullopt;
  });
  // Starts at -1, a value the callback cannot give for 21, so it shows whether the send has
  // returned.
  std::atomic<LRESULT> answer{-1};
  std::thread sender([&] { answer = SendMessageW(hwnd, WM_USER, 21, 0); });
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_SENDMESSAGE), WAIT_OBJECT_0);
  EXPECT_EQ(answer.load(), -1) << "not answered before the target retrieves messages";
  MSG msg;
  // The call finds nothing to return, yet it runs the window procedure for the waiting send, which
  // answers 21 * 2 = 42 and releases the other thread.
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "a sent message is answered, not returned";
  sender.join();
  EXPECT_EQ(answer.load(), 42);
  DestroyWindow(hwnd);
}

TEST_F(Queue, ThreadsSendingToEachOtherDoNotDeadlock) {
  HWND mine = make_window(WS_POPUP);
  std::atomic<HWND> theirs{nullptr};
  std::atomic<bool> done{false};
  std::thread other([&] {
    HWND w = make_window(WS_POPUP);
    // Both threads set an answer, and the expected 11 needs the two in force together, one for
    // each thread.
    set_answer([&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (h == w && m == WM_USER) return SendMessageW(mine, WM_USER + 1, 0, 0) + 1;
      return std::nullopt;
    });
    // Published only after the callback is in place, so the main thread cannot send before there
    // is an answer.
    theirs = w;
    while (!done) {
      // The 5 ms limit lets the loop notice done even when no message arrives.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
      pump();
    }
    DestroyWindow(w);
  });
  while (!theirs) std::this_thread::yield();
  set_answer([](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_USER + 1) return 10;
    return std::nullopt;
  });
  // While blocked here, this thread must still answer the WM_USER + 1 that the other sends back:
  // 10 returns there, 1 is added, and 11 comes back. Otherwise both would wait forever.
  EXPECT_EQ(SendMessageW(theirs, WM_USER, 0, 0), 11);
  done = true;
  other.join();
  DestroyWindow(mine);
}

TEST_F(Queue, PostsFromAnotherThreadWakeTheWait) {
  HWND hwnd = make_window(WS_POPUP);
  MSG msg;
  pump();
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT), DWORD(WAIT_TIMEOUT));
  std::thread poster([&] { PostMessageW(hwnd, WM_USER, 5, 0); });
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.wParam, WPARAM(5));
  poster.join();
  PostMessageW(hwnd, WM_USER, 0, 0);
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0);
  // The message stays in the queue but now counts as seen, so the next wait times out although the
  // queue is not empty.
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT), DWORD(WAIT_TIMEOUT))
      << "only what arrived since the queue was read wakes";
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_TIMER), DWORD(WAIT_TIMEOUT));
  DestroyWindow(hwnd);
}

TEST_F(Queue, MessageTimeAndEndedThreads) {
  HWND hwnd = make_window(WS_POPUP);
  winapi_testing::advance_clock(1234);
  DWORD posted_at = GetTickCount();
  PostMessageW(hwnd, WM_USER, 0, 0);
  winapi_testing::advance_clock(50);
  pump();
  // The time is that of posting; the 50 ms that passed before retrieval must not show.
  EXPECT_EQ(DWORD(GetMessageTime()), posted_at);
  HWND gone = nullptr;
  // The window's thread has ended once join returns, so a send must come back with 0 and not wait
  // for an answer nobody can give.
  std::thread([&] { gone = make_window(WS_POPUP); }).join();
  EXPECT_EQ(SendMessageW(gone, WM_USER, 0, 0), 0);
  EXPECT_FALSE(PostMessageW(gone, WM_USER, 0, 0));
  DestroyWindow(hwnd);
}

TEST_F(Queue, HooksSeeAndRewriteMessages) {
  HWND hwnd = make_window(WS_POPUP);
  // Static, because the hook is a plain function without captures and still needs its own handle
  // for CallNextHookEx.
  static HHOOK rewrite, consume;
  rewrite = SetWindowsHookExW(
      WH_GETMESSAGE,
      [](int code, WPARAM w, LPARAM l) -> LRESULT {
        auto* m = reinterpret_cast<MSG*>(l);
        // Changes a message only when it is being removed, so a look with PM_NOREMOVE would still
        // see WM_USER.
        if (w == PM_REMOVE && m->message == WM_USER) m->message = WM_USER + 1;
        return CallNextHookEx(rewrite, code, w, l);
      },
      nullptr, GetCurrentThreadId());
  consume = SetWindowsHookExW(
      WH_MSGFILTER, [](int, WPARAM, LPARAM l) -> LRESULT { return reinterpret_cast<MSG*>(l)->wParam == 9; }, nullptr,
      GetCurrentThreadId());
  ASSERT_TRUE(rewrite && consume);
  // The two differ only in wParam: both get rewritten, but the filter consumes just the one with
  // 9.
  PostMessageW(hwnd, WM_USER, 9, 0);
  PostMessageW(hwnd, WM_USER, 1, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT(WM_USER + 1));
  EXPECT_TRUE(CallMsgFilterW(&msg, 0)) << "the filter consumed it";
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_FALSE(CallMsgFilterW(&msg, 0));
  EXPECT_TRUE(UnhookWindowsHookEx(rewrite));
  EXPECT_TRUE(UnhookWindowsHookEx(consume));
  EXPECT_FALSE(UnhookWindowsHookEx(consume));
  // The same message as the first one now arrives unchanged and unfiltered, so both hooks are
  // really gone.
  PostMessageW(hwnd, WM_USER, 9, 0);
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT(WM_USER));
  EXPECT_FALSE(CallMsgFilterW(&msg, 0));
  DestroyWindow(hwnd);
}

}  // namespace
