// Behavior events handed to the view: sent at once through the tree, or posted for the next
// idle pass, where a coalescing post replaces an earlier duplicate so that only the newest copy
// of a repeated notification waits, at the end of the queue.
#include "html/dom/element.h"
#include "html/view/dispatch.h"
#include "html/view/posted_event.h"
#include "html/view/view.h"

namespace html {

namespace {

// Two queued records mean the same notification: same code, target, source, data, names and
// both delivery bytes.
bool is_duplicate_post(const event_behavior& a, const event_behavior& b) {
  return a.code == b.code && a.target == b.target && a.source == b.source && a.data == b.data &&
         a.behavior_name == b.behavior_name && a.name == b.name && a.bubbling == b.bubbling && a.mark == b.mark;
}

}  // namespace

bool view::send_event(event& e) {
  element* target = e.target.ptr();
  if (target && !e.does_bubble()) {
    bool scroll = e.get_group() == event_group::scroll;
    if (scroll ? target->handle_key_scrolling(this, e) : target->handle_behavior_event(this, e)) e.code |= event::handled;
    return e.is_handled();
  }
  dispatch_context routing(this);
  return routing.dispatch_behavior_event(target, e, false);
}

void view::post_event(const event_behavior& e, bool coalesce) {
  tool::handle<posted_event> copy(new posted_event(e));
  copy->during_gesture = is_user_gesture_in_progress();
  tool::auto_lock guard(lock);
  if (coalesce) {
    for (size_t i = 0; i < posted_events.length(); ++i) {
      const event* queued = posted_events[i].ptr();
      if (queued->get_group() == event_group::behavior && is_duplicate_post(static_cast<const event_behavior&>(*queued), e)) {
        posted_events.remove(i);
        break;
      }
    }
  }
  bool was_empty = posted_events.is_empty();
  posted_events.push(copy);
  if (was_empty) schedule_idle();
}

void view::notify_visibility_change(element* e, uint8_t visible) {
  event_behavior change(e, event_behavior::type_visual_state_change);
  change.set_source(e);
  change.set_reason(visible);
  post_event(change, true);
}

void view::run_script_task(event& e) { send_event(e); }

}  // namespace html
