// Script timers: view timers of the context's document, keyed by the context's timer ids, whose
// records hold the script function; the script-enabled view fires them (xview_timers.cpp).
#include <algorithm>
#include <string>
#include <utility>

#include "html/dom/document.h"
#include "html/view/view.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/script_timer_kinds.h"
#include "xdomjs/runtime/timer_callback.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

constexpr int32_t least_timeout_ms = 1;
constexpr int32_t least_interval_ms = 16;

struct timer_request {
  const char* name;
  int32_t delay;
  int32_t least_delay;
  uint32_t kind;
};

// Arms the document's view timer for the function under the next timer id.
uint64_t schedule(xcontext& xc, hvalue&& fn, const timer_request& request) {
  context* c = xc.owner();
  html::document* d = c ? c->get_document() : nullptr;
  html::view* v = c ? c->get_view() : nullptr;
  if (!d || !v) return 0;
  if (!fn.is_function(xc.engine_context())) throw om::type_error(std::string(request.name) + ": not a function");
  uint64_t id = c->next_timer_id();
  uint32_t ms = uint32_t(std::max(request.delay, request.least_delay));
  v->set_element_timer(d, ms, id, request.kind, new timer_callback(std::move(fn)));
  return id;
}

bool unschedule(xcontext& xc, uint64_t id, uint32_t kind) {
  html::document* d = xc.get_document();
  html::view* v = xc.get_view();
  if (!d || !v) return false;
  v->kill_element_timer(d, id, kind);
  return true;
}

}  // namespace

uint64_t xcontext::set_timeout(hvalue fn, int32_t delay) {
  return schedule(*this, std::move(fn), {"setTimeout", delay, least_timeout_ms, script_timer_kind::one_shot});
}

uint64_t xcontext::set_interval(hvalue fn, int32_t delay) {
  return schedule(*this, std::move(fn), {"setInterval", delay, least_interval_ms, script_timer_kind::repeating});
}

uint64_t xcontext::post(hvalue fn) {
  return schedule(*this, std::move(fn), {"post", least_timeout_ms, least_timeout_ms, script_timer_kind::one_shot});
}

bool xcontext::clear_timeout(uint64_t id) { return unschedule(*this, id, script_timer_kind::one_shot); }

// An interval cleared by its own function is out of the list while it runs: its record must
// not be armed again when the call returns.
bool xcontext::clear_interval(uint64_t id) {
  html::view* v = get_view();
  html::view::timer_record* running = v ? v->current_timer : nullptr;
  if (running && running->key == id && running->kind == script_timer_kind::repeating &&
      running->target.ptr() == get_document())
    running->kind = script_timer_kind::cancelled;
  return unschedule(*this, id, script_timer_kind::repeating);
}

}  // namespace qjs
