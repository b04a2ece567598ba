/*
 * Queues a copy of a function-carrying record on a view, unless a waiting record for the same
 * target matches under the given comparison. Functions are read from the script proxy in each
 * record's data, as borrowed values. The duplicate scan and the push happen under one hold of the
 * view's lock, so no other holder can queue between them.
 */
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

bool same_compiled_code(JSValueConst queued, JSValueConst posted) { return JS_IsSameCode(queued, posted); }

bool strictly_equal_function(JSValueConst queued, JSValueConst posted) {
  // A record without a live function yields undefined, which matches nothing.
  return JS_IsObject(queued) && JS_VALUE_GET_PTR(queued) == JS_VALUE_GET_PTR(posted);
}

bool post_function_to_view(html::view& v, const html::event_behavior& call, same_function duplicate) {
  tool::handle<html::posted_event> copy(new html::posted_event(call));
  JSValueConst fn = function_of(call);
  tool::auto_lock guard(v.lock);
  if (duplicate)
    for (const tool::handle<html::event>& queued : v.posted_events)
      if (queued->target == call.target && duplicate(function_of(*queued), fn)) return false;
  // Only the push onto an empty queue asks for an idle pass.
  bool was_empty = v.posted_events.is_empty();
  v.posted_events.push(copy);
  if (was_empty) v.schedule_idle();
  return true;
}

}  // namespace qjs
