// Input in the thread queues. Events are cooked in order as retrieval reaches them; while one
// is cooked (its WM_NCHITTEST may retrieve messages itself) it stays in place and nested
// retrievals pass over it. Events are found again by serial number, as the queue may change
// during every message sent.
#include "message/input_queue.h"

#include <algorithm>

#include "message/input_cooking.h"
#include "message/thread_queue.h"
#include "user/capture.h"
#include "user/hit_test.h"
#include "user/window_object.h"

namespace winapi::user {
namespace {

// What one queue holds at most; input beyond it is dropped, as on Windows.
constexpr size_t input_limit = 10000;
// Posted messages that arrived after an input event and may still go before it.
constexpr uint32_t later_posts_before_input = 8;

DWORD arrival_bits(input_event::kind what) {
  switch (what) {
    case input_event::kind::key:
    case input_event::kind::ime: return QS_KEY;
    case input_event::kind::mouse_move: return QS_MOUSEMOVE;
    default: return QS_MOUSEBUTTON;
  }
}

// Under the window lock: the thread that receives the event now.
std::shared_ptr<thread_queue> receiver(const input_event& e) {
  bool keyboard = e.what == input_event::kind::key || e.what == input_event::kind::ime;
  HWND hwnd = keyboard ? GetForegroundWindow() : mouse_capture();
  if (!hwnd && !keyboard) hwnd = window_at_point(e.pt, {false, true}).hwnd;
  window* w = hwnd ? find_window(hwnd) : nullptr;
  return w ? w->queue : nullptr;
}

// Under q.lock.
input_event* find_serial(thread_queue& q, uint64_t serial, size_t* index = nullptr) {
  auto it = std::find_if(q.input.begin(), q.input.end(), [&](const input_event& e) { return e.serial == serial; });
  if (it == q.input.end()) return nullptr;
  if (index) *index = size_t(it - q.input.begin());
  return &*it;
}

void cook(thread_queue& q, input_event e) {
  cooking_outcome outcome = e.what == input_event::kind::key   ? cook_key(e, q)
                            : e.what == input_event::kind::ime ? cook_ime(e, q)
                                                               : cook_mouse(e, q);
  {
    std::lock_guard<std::mutex> guard(q.lock);
    size_t index;
    input_event* in_queue = find_serial(q, e.serial, &index);
    if (!in_queue) return;
    if (outcome.what == cooking_outcome::verdict::message) {
      in_queue->msg = e.msg;
      in_queue->hit = e.hit;
      in_queue->captured = e.captured;
      in_queue->state = input_event::stage::cooked;
      return;
    }
    q.input.erase(q.input.begin() + ptrdiff_t(index));
  }
  if (outcome.elsewhere) {
    e.state = input_event::stage::raw;
    ++e.hops;
    queue_input_to(*outcome.elsewhere, e);
  }
}

bool deliver(const input_event& e, thread_queue& q) {
  if (e.what == input_event::kind::ime) retrieve_ime(e);
  else if (e.what != input_event::kind::key) return retrieve_mouse(e, q);
  else retrieve_key(e, q);
  return IsWindow(e.msg.hwnd) != FALSE;
}

}  // namespace

void queue_input(input_event e) {
  std::shared_ptr<thread_queue> q;
  {
    window_guard guard(window_lock());
    q = receiver(e);
  }
  if (q) queue_input_to(*q, e);
}

void queue_input_to(thread_queue& q, input_event e) {
  std::lock_guard<std::mutex> guard(q.lock);
  if (!q.alive) return;
  if (e.what == input_event::kind::mouse_move && !q.input.empty()) {
    input_event& last = q.input.back();
    if (last.what == input_event::kind::mouse_move && last.state == input_event::stage::raw) {
      last.pt = e.pt;
      last.time = e.time;
      last.wparam = e.wparam;
      last.extra = e.extra;
      q.notify(QS_MOUSEMOVE);
      return;
    }
  }
  if (q.input.size() >= input_limit) return;
  e.state = input_event::stage::raw;
  e.serial = ++q.input_serial;
  e.posted_ahead = uint32_t(q.posted.size());
  e.passed_over = 0;
  q.input.push_back(e);
  q.notify(arrival_bits(e.what));
}

bool take_input(thread_queue& q, const message_filter& f, bool remove, MSG& out, LPARAM& extra) {
  for (size_t i = 0;;) {
    input_event e;
    {
      std::lock_guard<std::mutex> guard(q.lock);
      if (i >= q.input.size()) return false;
      input_event& at = q.input[i];
      if (at.state == input_event::stage::cooking || (at.state == input_event::stage::cooked && !f.accepts(at.msg))) {
        ++i;
        continue;
      }
      if (at.state == input_event::stage::cooked) {
        out = at.msg;
        extra = at.extra;
        if (!remove) return true;
        e = at;
        q.input.erase(q.input.begin() + ptrdiff_t(i));
      } else {
        at.state = input_event::stage::cooking;
        e = at;
      }
    }
    if (e.state == input_event::stage::cooking) {
      cook(q, e);  // the event is looked at again, cooked, or gone
      continue;
    }
    if (deliver(e, q)) return true;
    i = 0;  // eaten: the queue may have changed meanwhile
  }
}

bool input_goes_first(const thread_queue& q) {
  return !q.input.empty() && q.input.front().passed_over >= later_posts_before_input;
}

void note_posted_taken(thread_queue& q) {
  for (input_event& e : q.input) {
    if (e.posted_ahead) --e.posted_ahead;
    else if (&e == &q.input.front()) ++e.passed_over;
  }
}

}  // namespace winapi::user
