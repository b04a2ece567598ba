// Behavior event records: their names and whether they bubble.
#include "html/view/event_behavior.h"

#include "html/dom/element.h"

namespace html {

event_behavior::event_behavior(element* target, int code) : event(target, code) {}

event_behavior::event_behavior(const event_behavior& from)
    : event(from),
      source(from.source),
      reason(from.reason),
      behavior_name(from.behavior_name),
      mark(from.mark),
      bubbling(from.bubbling) {}

event_behavior::~event_behavior() { detach_script_proxy(); }

tool::handle<event> event_behavior::clone() const { return new event_behavior(*this); }

void event_behavior::set_source(element* e) { source = e; }

tool::ustring event_behavior::get_event_name() const {
  return get_type() == type_custom ? behavior_name : event::get_event_name();
}

// Image loads and errors stay at their element unless told otherwise.
bool event_behavior::does_bubble() const {
  if (bubbling != bubbling_by_type) return bubbling != 0;
  int type = get_type();
  return type != type_image_load && type != type_image_error;
}

}  // namespace html
