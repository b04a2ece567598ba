// Raising behavior events from controls.
#include "html/behaviors/behavior_events.h"

#include "html/dom/element.h"
#include "html/view/event_behavior.h"
#include "html/view/view.h"

namespace html::behavior {

// Fills an event for a control and hands it to the view, queued by posting or handled during the
// call by sending. Without a view or a target neither does anything, and a missing source becomes
// the target.
void post_behavior_event(view* v, element* target, int code, int64_t reason, element* source, bool coalesce) {
  if (!v || !target) return;
  event_behavior e(target, code);
  e.set_source(source ? source : target);
  e.reason = reason;
  v->post_event(e, coalesce);
}

bool send_behavior_event(view* v, element* target, int code, int64_t reason, element* source,
                         const tool::value& data, tool::value* out_data) {
  if (!v || !target) return false;
  // Keeps the target alive while handlers run, since they may remove it.
  element_handle hold(target);
  event_behavior e(target, code);
  e.set_source(source ? source : target);
  e.reason = reason;
  e.data = data;
  bool handled = v->send_event(e);
  // Copied back whether or not a handler took the event.
  if (out_data) *out_data = e.data;
  return handled;
}

}  // namespace html::behavior
