#include "xdomjs/runtime/post_function.h"

#include "html/view/posted_event.h"
#include "xdomjs/runtime/script_proxy.h"

namespace qjs {
namespace {

JSValueConst function_of(const html::event& e) {
  auto* p = e.data.type() == tool::value::t_object ? dynamic_cast<script_proxy*>(e.data.get_object()) : nullptr;
  return p && p->is_live() ? p->held() : JS_UNDEFINED;
}

}  // namespace

bool post_function_to_view(html::view& v, const html::event_behavior& call, bool avoid_duplicates) {
  tool::handle<html::posted_event> copy(new html::posted_event(call));
  JSValueConst fn = function_of(call);
  tool::auto_lock guard(v.lock);
  if (avoid_duplicates)
    for (const tool::handle<html::event>& queued : v.posted_events)
      if (queued->target == call.target && JS_IsSameCode(function_of(*queued), fn)) return false;
  bool was_empty = v.posted_events.is_empty();
  v.posted_events.push(copy);
  if (was_empty) v.schedule_idle();
  return true;
}

}  // namespace qjs
