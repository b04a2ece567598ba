// Behavior events for every view of the process: the registry's list is copied under its lock
// and each view queues its own copy under the view's lock, or, sent, handles one at once on its
// own thread.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "html/view/event_behavior.h"
#include "html/view/view.h"
#include "html/view/view_registry.h"
#include "tool/async/dispatch.h"

namespace html {
namespace {

// A send to a view of another thread: the copy it handles there and its answer. Shared with
// the call posted there, which may run after the sender stopped waiting.
class remote_send : public tool::resource {
public:
  tool::handle<event> copy;
  std::mutex lock;
  std::condition_variable answered;
  bool done = false;
  bool handled = false;
};

// The posted call takes the caller's reference along, so that a view closing meanwhile is let
// go on its own thread.
bool send_on_own_thread(tool::handle<view>&& v, event_behavior& e) {
  tool::handle<remote_send> s(new remote_send());
  s->copy = e.clone();
  s->copy->target = nullptr;
  view* there = v.ptr();
  // Queued on the view, which wakes its own thread.
  there->post_callback([s, held = std::move(v)] {
    bool handled = held->send_event(*s->copy);
    std::lock_guard<std::mutex> guard(s->lock);
    s->handled = handled;
    s->done = true;
    s->answered.notify_all();
  });
  std::unique_lock<std::mutex> guard(s->lock);
  s->answered.wait_for(guard, std::chrono::milliseconds(remote_send_timeout_ms), [&] { return s->done; });
  return s->handled;
}

}  // namespace

void post_event_to_all_views(const event_behavior& e, bool unique) {
  for (const tool::handle<view>& v : registered_views()) v->post_event(e, unique);
}

bool send_event_to_all_views(event_behavior& e) {
  tool::async::dispatch* here = tool::async::dispatch::current();
  tool::array<tool::handle<view>> views = registered_views();
  for (tool::handle<view>& v : views) {
    bool handled = false;
    if (!v->dispatcher || v->dispatcher.ptr() == here) {
      e.target = nullptr;
      handled = v->send_event(e);
    } else {
      handled = send_on_own_thread(std::move(v), e);
    }
    if (handled) return true;
  }
  return false;
}

}  // namespace html
