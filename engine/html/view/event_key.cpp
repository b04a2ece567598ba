// Keyboard event records.
#include "html/view/event_key.h"

#include "html/dom/element.h"

namespace html {

event_key::event_key(element* target, int code) : event(target, code) {}

event_key::event_key(const event_key& from) = default;

// Detached here and not left to the base, because virtual calls made from a base destructor no
// longer reach event_key's clone().
event_key::~event_key() { detach_script_proxy(); }

tool::handle<event> event_key::clone() const { return new event_key(*this); }

}  // namespace html
