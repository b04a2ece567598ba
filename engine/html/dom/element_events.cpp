// The element's side of event routing: every group goes through the view's element hook, where
// listeners and behaviors see it. The element defaults of each group (keys, context menus,
// scrolling) join these bodies after the hook.
#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/view/view.h"

namespace html {

bool element::handle_mouse_event(view* v, event& e) { return v && v->on_element_event(this, e); }
bool element::handle_key_event(view* v, event& e) { return v && v->on_element_event(this, e); }
bool element::handle_command_event(view* v, event& e) { return v && v->on_element_event(this, e); }
bool element::handle_behavior_event(view* v, event& e) { return v && v->on_element_event(this, e); }

bool element::handle_timer_event(view* v, uint64_t key, uint32_t kind) {
  bool keep = false;
  visit_behaviors(behaviors, [&](ctl* b) {
    keep |= b->on_timer(v, this, key, kind);
    return false;
  });
  return keep;
}

}  // namespace html
