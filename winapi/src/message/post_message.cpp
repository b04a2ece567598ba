// PostMessageW, PostThreadMessageW and PostQuitMessage: posting works from any thread; the
// message keeps the tick count and cursor position of its posting.
#include "base/last_error.h"
#include "message/delivery.h"
#include "message/thread_queue.h"
#include "sysinfoapi.h"
#include "user/cursor_position.h"
#include "user/window_object.h"
#include "winerror.h"

namespace winapi::user {
namespace {

// Checks `alive` under the lock that queue_holder takes to clear it, so no message is added after
// the queue has ended. False means nothing was posted.
bool post_to(thread_queue& q, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, bool first = false) {
  MSG msg{hwnd, message, wparam, lparam, GetTickCount(), cursor_position()};
  std::lock_guard<std::mutex> guard(q.lock);
  if (!q.alive) return false;
  if (first) {
    q.posted.push_front(msg);
    for (input_event& e : q.input) ++e.posted_ahead;  // it goes before every input waiting
  } else {
    q.posted.push_back(msg);
  }
  // Sets both bits, so a wait whose mask holds either one ends.
  q.notify(QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
  return true;
}

}  // namespace

// A null window posts to the calling thread's own queue. The shared pointer keeps the target queue
// valid after the window lock is released, before post_to takes the queue's lock.
bool post_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, bool first) {
  std::shared_ptr<thread_queue> q;
  if (hwnd) {
    window_guard guard(window_lock());
    window* w = find_window_or_fail(hwnd);
    if (!w) return false;
    q = w->queue;
  } else {
    q = current_queue();
  }
  if (post_to(*q, hwnd, message, wparam, lparam, first)) return true;
  // Reached when the queue ended between the lookup and the post.
  return fail(ERROR_INVALID_THREAD_ID, false);
}

}  // namespace winapi::user

using namespace winapi::user;

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return post_message(hwnd, message, wparam, lparam) ? TRUE : FALSE;
}

BOOL PostThreadMessageW(DWORD thread_id, UINT message, WPARAM wparam, LPARAM lparam) {
  std::shared_ptr<thread_queue> q = find_queue(thread_id);
  // A thread that never needed a queue has none to find, so posting to it fails too.
  if (!q || !post_to(*q, nullptr, message, wparam, lparam)) return winapi::fail(ERROR_INVALID_THREAD_ID, FALSE);
  return TRUE;
}

void PostQuitMessage(int exit_code) {
  std::shared_ptr<thread_queue> q = current_queue();
  std::lock_guard<std::mutex> guard(q->lock);
  // Sets a flag instead of queueing a message, so a second call before WM_QUIT is retrieved
  // replaces the exit code.
  q->ask_to_quit(exit_code);
}
