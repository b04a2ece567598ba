// Focus records.
#include "html/view/event_focus.h"

#include "html/dom/element.h"

namespace html {

event_focus::event_focus(element* target, int code) : event(target, code) {}

// A member left out of this list falls back to its default in the clone; default prevention
// survives as a bit of the copied code.
event_focus::event_focus(const event_focus& from)
    : event(from), forced(from.forced), reason(from.reason), wants_text_input(from.wants_text_input) {}

event_focus::~event_focus() { detach_script_proxy(); }

tool::handle<event> event_focus::clone() const { return new event_focus(*this); }

}  // namespace html
