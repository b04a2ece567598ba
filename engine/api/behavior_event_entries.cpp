// Behavior events from hosts: sent to an element's view and waited for, queued to it, or
// raised from a record, which without a target goes to every view of the process. Posting
// queues from the calling thread under the view's lock; sending runs on each view's thread.
#include "api/element_event_entries.h"

#include "api/entry_frame.h"
#include "api/value_entries.h"
#include "html/view/event_behavior.h"
#include "html/view/view_registry.h"

namespace engine_api {

namespace {

// What a behavior event is made of, owned, so that it can be made again on another thread.
struct behavior_event_parts {
  uint32_t code = 0;
  tool::handle<html::element> target;
  tool::handle<html::element> source;
  uintptr_t reason = 0;
  tool::value data;
  tool::ustring name;

  // The event's fields besides its target and code, which its constructor takes.
  void fill(html::event_behavior& e) const {
    e.set_source(source.ptr());
    e.set_reason(int64_t(reason));
    e.data = data;
    e.behavior_name = name;
  }
};

// Queues a copy to the view, or to every view when none is given.
void post(html::view* v, const behavior_event_parts& parts, bool unique) {
  html::event_behavior e(parts.target.ptr(), int(parts.code));
  parts.fill(e);
  if (v) v->post_event(e, unique);
  else html::post_event_to_all_views(e, unique);
}

// Sends the event on the view's thread: 1 when some handler handled it, 0 when not, and the
// family's failure when the work never ran.
int32_t send_on_view_thread(html::view* v, const behavior_event_parts& parts) {
  return on_view_thread(v, [v, parts]() {
    html::event_behavior e(parts.target.ptr(), int(parts.code));
    parts.fill(e);
    return v->send_event(e) ? int32_t(1) : int32_t(0);
  });
}

void give_handled(int32_t* handled, bool answer) {
  if (handled) *handled = answer ? 1 : 0;
}

// Sends to every view in turn; handled when any view handled it.
bool send_to_all_views(const behavior_event_parts& parts) {
  bool handled = false;
  for (const tool::handle<html::view>& v : html::registered_views())
    if (send_on_view_thread(v.ptr(), parts) == 1) handled = true;
  return handled;
}

behavior_event_parts parts_of(const trovex_behavior_event_params& record) {
  behavior_event_parts parts;
  parts.code = record.code;
  parts.target = resolve_element(record.target);
  parts.source = resolve_element(record.source);
  parts.reason = uintptr_t(record.reason);
  parts.data = as_value(&record.data);
  parts.name = tool::ustring(wide_text(record.name));
  return parts;
}

}  // namespace

int32_t element_dispatch_behavior_event(trovex_handle element, uint32_t code, trovex_handle target, uintptr_t reason,
                                        int32_t* handled) {
  give_handled(handled, false);
  element_in_view at;
  if (int32_t refused = find_element_view(element, true, arguments_test::after_handle, not_shown, at)) return refused;
  behavior_event_parts parts{code, resolve_element(target), at.e, reason, {}, {}};
  int32_t answer = send_on_view_thread(at.v.ptr(), parts);
  if (answer == failed) return failed;
  give_handled(handled, answer == 1);
  return ok;
}

int32_t element_queue_behavior_event(trovex_handle element, uint32_t code, trovex_handle target, uintptr_t reason) {
  element_in_view at;
  if (int32_t refused = find_element_view(element, true, arguments_test::after_handle, not_shown, at)) return refused;
  behavior_event_parts parts{code, resolve_element(target), at.e, reason, {}, {}};
  post(at.v.ptr(), parts, false);
  return ok;
}

int32_t raise_behavior_event(const trovex_behavior_event_params* record, int32_t post_flag, int32_t* handled) {
  give_handled(handled, false);
  if (!record) return invalid_argument;
  behavior_event_parts parts = parts_of(*record);
  if (!parts.target) {
    if (post_flag) post(nullptr, parts, true);
    else give_handled(handled, send_to_all_views(parts));
    return ok;
  }
  tool::handle<html::view> v = view_of(parts.target.ptr());
  if (!v) return not_shown;
  if (post_flag) {
    post(v.ptr(), parts, false);
    return ok;
  }
  give_handled(handled, send_on_view_thread(v.ptr(), parts) == 1);
  return ok;
}

}  // namespace engine_api
