// The one-shot timer over the event loop's timer handle: it fires once, then closes its handle so
// that the timer finishes and its loop can close.
#include "tool/async/timer.h"

#include <uv.h>

#include "tool/async/dispatch.h"

namespace tool::async {

struct timer::handle_box {
  uv_timer_t uv;

  static timer* owner(uv_handle_t* h) { return static_cast<timer*>(h->data); }

  static void fire(uv_timer_t* h) {
    handle<timer> hold(owner(reinterpret_cast<uv_handle_t*>(h)));
    if (hold->function_) hold->function_();
    hold->shutdown();
  }
  static void closed(uv_handle_t* h) { owner(h)->closed_ = true; }
};

timer::timer(dispatch* dispatcher, std::function<void()> function, uint64_t delay_ms)
    : entity(dispatcher), box_(new handle_box{}), function_(std::move(function)) {
  if (!dispatcher || !dispatcher->uv_loop()) {
    closed_ = true;  // nothing to run on: finished from the start
    return;
  }
  if (!dispatcher->is_pumping()) wake();
  // The loop's clock moves only while it runs: a loop that stayed idle has an old one.
  uv_update_time(dispatcher->uv_loop());
  uv_timer_init(dispatcher->uv_loop(), &box_->uv);
  box_->uv.data = this;
  uv_timer_start(&box_->uv, &handle_box::fire, delay_ms, 0);
}

timer::~timer() = default;

// A timer that has fired is no longer active but its handle is still open: it is closed as
// well, or the timer would never finish and its loop could never close.
void timer::shutdown() {
  auto* h = reinterpret_cast<uv_handle_t*>(&box_->uv);
  if (closed_ || uv_is_closing(h)) return;
  uv_close(h, &handle_box::closed);
}

const void* timer::get_type_id() const { return resource_x<timer>::type_id(); }

bool timer::is_of_type(const void* id) const { return id == timer::get_type_id() || entity::is_of_type(id); }

}  // namespace tool::async
