// The element's side of event routing: every group goes through the view's element hook, where
// listeners and behaviors see it. The element defaults of each group (keys, context menus,
// scrolling) join these bodies after the hook.
#include "html/dom/element.h"
#include "html/view/view.h"

namespace html {

bool element::handle_mouse_event(view* v, event& e) { return v && v->on_element_event(this, e); }
bool element::handle_key_event(view* v, event& e) { return v && v->on_element_event(this, e); }
bool element::handle_command_event(view* v, event& e) { return v && v->on_element_event(this, e); }
bool element::handle_behavior_event(view* v, event& e) { return v && v->on_element_event(this, e); }

}  // namespace html
