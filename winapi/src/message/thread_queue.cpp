// The registry of thread queues, their end with their thread, and waiting on a queue.
#include "message/thread_queue.h"

#include <algorithm>
#include <chrono>
#include <climits>

#include "kernel/monotonic_clock.h"
#include "processthreadsapi.h"
#include "message/delivery.h"
#include "user/window_teardown.h"

namespace winapi::user {
namespace {

struct registry {
  std::mutex lock;
  // Weak, so that the registry does not keep a queue beyond its thread.
  std::vector<std::weak_ptr<thread_queue>> queues;
};

registry& the_registry() {
  // Never deleted, so it stays valid for threads that still run during static destruction.
  static registry* r = new registry;
  return *r;
}

void complete(sent_message& sent, LRESULT result) {
  // Once `done` is set and the lock released, the sender may return and its stack-held `sent` is
  // gone. This copy keeps the sender's queue, and so the locked mutex, valid until the guard has
  // unlocked it.
  std::shared_ptr<thread_queue> sender = sent.sender;
  std::lock_guard<std::mutex> guard(sender->lock);
  sent.result = result;
  sent.done = true;
  sender->wake.notify_all();
}

// Ends the queue with its thread.
struct queue_holder {
  std::shared_ptr<thread_queue> queue;
  ~queue_holder() {
    if (!queue) return;
    // Runs while the queue is still alive and without its lock, since the window lock must be
    // taken before a queue's lock.
    destroy_thread_windows(*queue);
    std::deque<sent_message*> pending;
    {
      std::lock_guard<std::mutex> guard(queue->lock);
      queue->alive = false;
      // Moved out so that complete, which locks each sender's queue, runs without this lock held.
      // Later senders see `alive` false and return 0 themselves.
      pending.swap(queue->sends);
      queue->timers.clear();
    }
    for (sent_message* s : pending) complete(*s, 0);
  }
};

thread_local queue_holder holder;

// The tick clock at which the manual clock is woken: each advance wakes every queue.
const bool clock_listener_installed = [] {
  set_clock_advance_listener(&wake_all_queues);
  return true;
}();

}  // namespace

std::shared_ptr<thread_queue> current_queue() {
  if (!holder.queue) {
    auto q = std::make_shared<thread_queue>();
    q->thread_id = GetCurrentThreadId();
    registry& r = the_registry();
    std::lock_guard<std::mutex> guard(r.lock);
    std::erase_if(r.queues, [](const std::weak_ptr<thread_queue>& w) { return w.expired(); });
    r.queues.push_back(q);
    holder.queue = std::move(q);
  }
  return holder.queue;
}

std::shared_ptr<thread_queue> find_queue(DWORD thread_id) {
  registry& r = the_registry();
  std::lock_guard<std::mutex> guard(r.lock);
  for (auto& w : r.queues)
    if (auto q = w.lock(); q && q->thread_id == thread_id && q->alive) return q;
  return nullptr;
}

void wake_all_queues() {
  (void)clock_listener_installed;
  // Strong references are collected first, so the registry lock is not held while queue locks are
  // taken.
  std::vector<std::shared_ptr<thread_queue>> live;
  {
    registry& r = the_registry();
    std::lock_guard<std::mutex> guard(r.lock);
    for (auto& w : r.queues)
      if (auto q = w.lock()) live.push_back(std::move(q));
  }
  for (auto& q : live) {
    // With the lock held, a waiter is either before its timer check or already waiting, so it
    // cannot miss the wake.
    std::lock_guard<std::mutex> guard(q->lock);
    q->wake.notify_all();
  }
}

void answer_sent_messages(thread_queue& q) {
  for (;;) {
    sent_message* sent;
    {
      std::lock_guard<std::mutex> guard(q.lock);
      if (q.sends.empty()) return;
      sent = q.sends.front();
      // Removed before delivery, because the window procedure may retrieve messages itself and
      // come back here; the lock is free for the same reason.
      q.sends.pop_front();
    }
    thread_message_state& state = message_state();
    DWORD outer = state.send_kind;
    state.send_kind = ISMEX_SEND;
    LRESULT result = deliver_to_window(sent->hwnd, sent->message, sent->wparam, sent->lparam);
    state.send_kind = outer;
    complete(*sent, result);
  }
}

// Conditions are tested before any waiting, so 0 milliseconds is a plain poll. Sent messages end
// the wait whatever the mask. `changed` is left set; take_queued clears it.
bool wait_for_messages(thread_queue& q, DWORD mask, DWORD milliseconds) {
  using clock = std::chrono::steady_clock;
  auto deadline = milliseconds == INFINITE ? clock::time_point::max() : clock::now() + std::chrono::milliseconds(milliseconds);
  std::unique_lock<std::mutex> guard(q.lock);
  for (;;) {
    if ((q.changed & mask) || !q.sends.empty()) return true;
    int64_t due = q.timers.next_due();
    int64_t now = monotonic_ns();
    if ((mask & QS_TIMER) && due <= now) return true;
    // The wait ends at the earlier of deadline and next timer: with 50 ms allowed and a timer due
    // in 10, it times out after 10, finds the deadline not reached, loops and returns true for the
    // due timer.
    auto until = deadline;
    // The manual clock only moves by hand, and moving it wakes the queue.
    if ((mask & QS_TIMER) && due != INT64_MAX && !manual_clock_on())
      until = std::min(until, clock::now() + std::chrono::nanoseconds(due - now));
    if (until == clock::time_point::max()) {
      q.wake.wait(guard);
    } else if (q.wake.wait_until(guard, until) == std::cv_status::timeout && clock::now() >= deadline) {
      return (q.changed & mask) || !q.sends.empty();
    }
  }
}

thread_message_state& message_state() {
  thread_local thread_message_state state;
  return state;
}

}  // namespace winapi::user
