// Activation. Each thread has an active top-level window; the foreground window is the active
// window of the thread that gets the keyboard. Changes that concern another thread are asked of
// it and served when it retrieves messages, as its windows must be told on its own thread.
// While a test has another application in front, the foreground is empty.
#include "user/activation.h"

#include "message/thread_queue.h"
#include "user/window_object.h"

namespace winapi::user {
namespace {

using request = thread_queue::activation_request;

// Under the window lock.
HWND foreground = nullptr;
// Set when the application goes to the back and consumed when it returns. The window may be
// destroyed in between, so it is read through live.
HWND foreground_before_leaving = nullptr;
// While false, the next activation that takes the foreground also announces WM_ACTIVATEAPP(TRUE).
bool application_in_front = true;

// Active, focus and foreground are stored as handles and can outlast their windows; this turns a
// stale one into null. Call it under the window lock.
HWND live(HWND h) { return h && find_window(h) ? h : nullptr; }

// Visibility is not required here, so a hidden window can be activated explicitly;
// takes_activation_after adds that test for automatic choices.
bool can_activate(const window& w) { return !w.is_child() && !(w.style & WS_DISABLED) && !w.destroying; }

// A window the activation may pass to when the active window leaves.
bool takes_activation_after(const window& w, const thread_queue& q) {
  return can_activate(w) && w.queue.get() == &q && (w.style & WS_VISIBLE) && !(w.style & WS_MINIMIZE) &&
         !(w.ex_style & WS_EX_NOACTIVATE);
}

// Under the lock.
HWND next_to_activate(const thread_queue& q, const window& leaving) {
  // The owner comes first, whatever its place in the z-order, but it must pass the same tests as
  // the others.
  if (window* o = leaving.owner ? find_window(leaving.owner) : nullptr; o && takes_activation_after(*o, q))
    return o->handle;
  for (HWND h : top_level_windows())
    if (window* w = find_window(h); w && h != leaving.handle && takes_activation_after(*w, q)) return h;
  return nullptr;
}

// Callers release the window lock before this takes the queue lock. A thread that has ended
// ignores the request, and a 17th pending request pushes out the oldest.
void ask_thread(thread_queue& q, request r) {
  std::lock_guard<std::mutex> guard(q.lock);
  if (!q.alive) return;
  if (q.activation_requests.size() >= 16) q.activation_requests.erase(q.activation_requests.begin());
  q.activation_requests.push_back(r);
  q.notify(QS_SENDMESSAGE);
}

// Under the lock: the window is first of its band (topmost or not) in the z-order.
bool on_top(const window& w) {
  // The XOR leaves the topmost bit clear when both windows are in the same band, so the first such
  // sibling decides.
  for (HWND h : sibling_list(w))
    if (window* o = find_window(h); o && !((o->ex_style ^ w.ex_style) & WS_EX_TOPMOST)) return h == w.handle;
  return true;
}

void raise(HWND hwnd) {
  bool top;
  {
    window_guard guard(window_lock());
    window* w = find_window(hwnd);
    if (!w) return;
    top = on_top(*w);
  }
  // SWP_NOACTIVATE keeps this from starting another activation in the middle of the current one.
  if (!top) SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The high word of wParam tells whether the window is minimised: WA_ACTIVE (1) on a minimised
// window gives 0x00010001.
void send_activation(HWND hwnd, WORD how, HWND other) {
  SendMessageW(hwnd, WM_NCACTIVATE, how != WA_INACTIVE, 0);
  SendMessageW(hwnd, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(hwnd) ? 1 : 0), reinterpret_cast<LPARAM>(other));
}

// Handles are collected under the lock and messaged after it, because a window procedure may
// create or destroy windows and so change q.windows.
void tell_application(const thread_queue& q, bool ours) {
  std::vector<HWND> top_level;
  {
    window_guard guard(window_lock());
    for (HWND h : q.windows)
      if (window* w = find_window(h); w && !w->is_child()) top_level.push_back(h);
  }
  for (HWND h : top_level) SendMessageW(h, WM_ACTIVATEAPP, ours, 0);
}

// Why a window of this thread can no longer keep the activation, as seen after another thread
// changed it; false when it still can.
bool leaving_now(HWND hwnd, leaving_reason& why) {
  window_guard guard(window_lock());
  window* w = find_window(hwnd);
  if (!w) return false;
  if (w->style & WS_DISABLED) why = leaving_reason::disabled;
  else if (!(w->style & WS_VISIBLE)) why = leaving_reason::hidden;
  else if (w->style & WS_MINIMIZE) why = leaving_reason::minimized;
  else return false;
  return true;
}

bool thread_in_front(const thread_queue& q) {
  window_guard guard(window_lock());
  window* f = live(foreground) ? find_window(foreground) : nullptr;
  return f && f->queue.get() == &q;
}

}  // namespace

// State changes under the window lock, messages go out after it, since window procedures can call
// back into activation. An empty foreground is taken even without take_foreground. If another
// thread's window a is in front, activating b without the flag changes only this thread's active
// window; with it, b becomes the foreground and a's thread is asked to deactivate.
bool activate_window(HWND hwnd, WORD how, bool take_foreground) {
  std::shared_ptr<thread_queue> me = current_queue();
  HWND old;
  std::shared_ptr<thread_queue> former;  // another thread that had the foreground
  bool announce;
  {
    window_guard guard(window_lock());
    window* w = find_window(hwnd);
    if (!w || w->queue != me || !can_activate(*w)) return false;
    old = live(me->active);
    HWND front = live(foreground);
    window* f = front ? find_window(front) : nullptr;
    bool takes = take_foreground || !f || f->queue == me;
    announce = takes && !application_in_front;
    // Nothing would change and nobody needs telling, so repeated calls send no messages.
    if (old == hwnd && (!takes || front == hwnd) && !announce) return true;
    me->active = hwnd;
    if (takes) {
      if (f && f->queue != me) former = f->queue;
      foreground = hwnd;
      application_in_front = true;
    }
  }
  if (former) ask_thread(*former, {request::change::deactivate, hwnd});
  raise(hwnd);
  if (announce) tell_application(*me, true);
  // The old window hears first. It is skipped when it is hwnd itself, which happens when only the
  // foreground or the application state changed.
  if (old && old != hwnd) send_activation(old, WA_INACTIVE, hwnd);
  if (old != hwnd || announce) send_activation(hwnd, how, old);
  // The focus stays only inside the active window.
  HWND focus = GetFocus();
  if (focus && focus != hwnd && !IsChild(hwnd, focus)) SetFocus(nullptr);
  return true;
}

void lose_activation(thread_queue& me, HWND other, bool leaving_application) {
  HWND old;
  {
    window_guard guard(window_lock());
    old = live(me.active);
    // Cleared before the messages, so a handler that asks for the active window already sees none.
    me.active = nullptr;
    // Only a foreground still held by the losing window is emptied; one that has already passed to
    // another window stays.
    if (old && live(foreground) == old) foreground = nullptr;
  }
  if (old) send_activation(old, WA_INACTIVE, other);
  if (leaving_application) tell_application(me, false);
  if (GetFocus()) SetFocus(nullptr);
}

// Gathers the facts under the lock and acts after it. Disabling a window leaves it active and only
// drops a focus inside it; the other reasons also pass on the activation.
void window_leaving(HWND hwnd, leaving_reason why) {
  std::shared_ptr<thread_queue> me = current_queue();
  std::shared_ptr<thread_queue> owner_thread;
  bool was_active = false, focus_inside = false, in_front = false;
  HWND focus_to = nullptr, next = nullptr;
  {
    window_guard guard(window_lock());
    window* w = find_window(hwnd);
    if (!w) return;
    if (w->queue != me) {
      owner_thread = w->queue;
    } else {
      HWND focus = live(me->focus);
      focus_inside = focus && (focus == hwnd || is_descendant(hwnd, focus));
      was_active = why != leaving_reason::disabled && live(me->active) == hwnd;
      if (focus_inside && why != leaving_reason::disabled && w->is_child())
        if (window* parent = find_window(w->parent); parent && !parent->destroying) focus_to = parent->handle;
      if (was_active) {
        next = next_to_activate(*me, *w);
        in_front = live(foreground) == hwnd;
      }
    }
  }
  // The reason is not sent along: the owning thread derives it again from the window's state, so a
  // window hidden and shown again by then is left alone.
  if (owner_thread) return ask_thread(*owner_thread, {request::change::recheck, hwnd});
  if (was_active) {
    // The next window takes the foreground if the leaving one had it. It may have changed since
    // the lock was released, so a refused activation falls back to having no active window.
    if (!next || !activate_window(next, WA_ACTIVE, in_front)) lose_activation(*me, nullptr, false);
  } else if (focus_inside) {
    SetFocus(focus_to);
  }
}

void serve_activation_requests(thread_queue& q) {
  std::vector<request> requests;
  {
    std::lock_guard<std::mutex> guard(q.lock);
    if (q.activation_requests.empty()) return;
    // The batch is taken out before it is served, so handlers can queue new requests without
    // meeting the queue lock, and a nested retrieval does not serve these twice.
    requests.swap(q.activation_requests);
  }
  for (const request& r : requests) {
    leaving_reason why;
    switch (r.what) {
      case request::change::activate:
      case request::change::return_to_application: activate_window(r.hwnd, WA_ACTIVE, true); break;
      case request::change::deactivate:
        // The request may be stale: if this thread has regained the foreground meanwhile, it keeps
        // its activation.
        if (!thread_in_front(q)) lose_activation(q, r.hwnd, false);
        break;
      case request::change::leave_application: lose_activation(q, nullptr, true); break;
      case request::change::recheck:
        if (leaving_now(r.hwnd, why)) window_leaving(r.hwnd, why);
        break;
    }
  }
}

// Changes the shared state at once and leaves the messages to the thread that owns the window.
// Repeating the current state does nothing.
void switch_application(bool ours) {
  std::shared_ptr<thread_queue> target;
  HWND hwnd;
  {
    window_guard guard(window_lock());
    if (ours == application_in_front) return;
    if (ours) {
      hwnd = live(foreground_before_leaving);
      foreground_before_leaving = nullptr;
      // With no window to return to, the flag is set here. Otherwise it stays false until
      // activate_window, which needs to see that to announce the return.
      if (!hwnd) application_in_front = true;
    } else {
      hwnd = live(foreground);
      foreground_before_leaving = hwnd;
      foreground = nullptr;
      application_in_front = false;
    }
    if (!hwnd) return;
    // live has just found this window under the same lock, so the lookup cannot be null.
    target = find_window(hwnd)->queue;
  }
  bool here = target == current_queue();
  if (!ours && here) lose_activation(*target, nullptr, true);
  else if (!ours) ask_thread(*target, {request::change::leave_application, nullptr});
  else if (here) activate_window(hwnd, WA_ACTIVE, true);
  else ask_thread(*target, {request::change::return_to_application, hwnd});
}

}  // namespace winapi::user

using namespace winapi::user;

HWND GetActiveWindow() {
  std::shared_ptr<thread_queue> me = current_queue();
  window_guard guard(window_lock());
  return live(me->active);
}

HWND GetForegroundWindow() {
  window_guard guard(window_lock());
  return live(foreground);
}

// A child handle stands for its top-level root, and null clears the activation. A null result
// means failure or that no window was active before.
HWND SetActiveWindow(HWND hwnd) {
  std::shared_ptr<thread_queue> me = current_queue();
  HWND previous = GetActiveWindow();
  if (!hwnd) {
    if (previous) lose_activation(*me, nullptr, false);
    return previous;
  }
  HWND root;
  {
    window_guard guard(window_lock());
    window* w = find_window_or_fail(hwnd);
    if (!w || w->queue != me) return nullptr;
    root = root_of(*w).handle;
  }
  return activate_window(root, WA_ACTIVE, false) ? previous : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd) {
  std::shared_ptr<thread_queue> me = current_queue();
  std::shared_ptr<thread_queue> target, former;
  HWND root, front;
  {
    window_guard guard(window_lock());
    window* w = find_window_or_fail(hwnd);
    if (!w) return FALSE;
    window& r = root_of(*w);
    if (!can_activate(r)) return FALSE;
    root = r.handle;
    target = r.queue;
    // For an own window the foreground is left untouched here, because activate_window must still
    // see the old one to find the thread that loses it.
    if (target == me) {
      front = nullptr;
    } else {
      front = live(foreground);
      if (window* f = front ? find_window(front) : nullptr; f && f->queue != target) former = f->queue;
      // Moved before either thread reacts, so lose_activation below finds a different foreground
      // and does not empty it. TRUE is returned before the target thread has handled its request.
      foreground = root;
      application_in_front = true;
    }
  }
  if (target == me) return activate_window(root, WA_ACTIVE, true) ? TRUE : FALSE;
  ask_thread(*target, {request::change::activate, root});
  if (former == me) lose_activation(*me, root, false);
  else if (former) ask_thread(*former, {request::change::deactivate, root});
  return TRUE;
}
