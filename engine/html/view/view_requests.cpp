// How a view issues requests, waits for them and completes them, and how requests reach the
// behaviors of the elements that asked for them.
#include <synchapi.h>

#include <thread>

#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/markup/request.h"
#include "html/view/view.h"
#include "tool/time/ticks.h"

namespace html {

namespace {

constexpr uint32_t request_wait_ms = 60000;

bool offer_to_data_behaviors(view* v, element* e, request* r, bool (ctl::*offer)(view*, element*, request*)) {
  return visit_behaviors(e->behaviors, [&](ctl* b) {
    return (b->subscriptions & ctl::subscription_data) != 0 && (b->*offer)(v, e, r);
  });
}

}  // namespace

uint32_t view::get_tick_count() const { return uint32_t(tool::ticks_ms()); }

bool view::notify_data_requested(element* e, request* r) { return offer_to_data_behaviors(this, e, r, &ctl::on_data_request); }

bool view::notify_data_arrived(element* e, request* r) { return offer_to_data_behaviors(this, e, r, &ctl::on_data_arrived); }

bool view::load_request_sync(request* r, bool wait) {
  tool::handle<request> keep(r);
  r->sync = wait;
  r->issuing_view = this;
  element* asking = r->requester.ptr();
  if (!asking) asking = get_document();
  if (asking) asking->on_data_requested(this, r);
  if (!r->is_done()) on_request_script_hook(r->requester.ptr(), r);
  if (r->is_done() || serve_request(r)) return true;
  if (!wait) return false;
  // Elapsed time, so that the wrap of the 32-bit clock cannot end the wait early.
  uint32_t start = get_tick_count();
  // A loader on this thread's loop makes no progress while the thread sleeps here.
  bool can_end = r->loader_thread != std::this_thread::get_id();
  while (can_end) {
    if (r->is_done()) return true;
    Sleep(1);
    if (get_tick_count() - start > request_wait_ms) break;
  }
  // Given up: the abort stops the loader and takes the completion, so that bytes a loader
  // thread still appends never reach the data that the caller may read.
  r->abort();
  return r->is_done() && r->status != 0;
}

bool view::on_request_complete(request* r) {
  tool::handle<request> keep(r);
  r->detach_from_view();
  r->done.exchange(1);
  r->add_requester(this, nullptr);
  if (host_delegate && host_delegate->request_complete(this, r)) {
    r->handled = 1;
    return true;
  }
  return r->run_callbacks();
}

}  // namespace html
