// Gesture records.
#include "html/view/event_gesture.h"

#include "html/dom/element.h"

namespace html {

event_gesture::event_gesture(element* target, int code) : event(target, code) {}

// The list is written by hand, so a new field must be added to it. Both positions are copied as
// they stand, the element position being the one last set by a pass.
event_gesture::event_gesture(const event_gesture& from)
    : event(from), device_kind(from.device_kind), position(from.position), view_position(from.view_position),
      gesture_kind(from.gesture_kind), step_flags(from.step_flags), delta(from.delta), velocity(from.velocity),
      zoom(from.zoom), rotation(from.rotation) {}

event_gesture::~event_gesture() { detach_script_proxy(); }

tool::handle<event> event_gesture::clone() const { return new event_gesture(*this); }

}  // namespace html
