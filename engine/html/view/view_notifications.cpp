// Notifications the view hands to an element's behaviors, and the exclusive "current" state
// among siblings.
#include "html/dom/element.h"
#include "html/view/view.h"

namespace html {

void view::notify_element_ctls(element* e, int /*arg*/) {
  if (!e) return;
  visit_behaviors(e->behaviors, [&](ctl* b) {
    b->on_behavior_list_changed(this, e);
    return false;
  });
}

bool view::clear_current_children(element* e) {
  if (!e) return true;
  e->ensure_layout(this);
  element_list children;
  e->collect_children_with_generated(children);
  for (const element_handle& child : children)
    if (child->has_state(state::current)) child->clear_state(this, state::current);
  return true;
}

}  // namespace html
