// What a native event offers an element's script side (or another event target's, such as a
// WebSocket object's) before the element's own handling: its listeners, newest first, then its
// handler property "on<name>", then the event methods of its script classes ("on click at
// button"). True when script marked the event handled during the offer.
#pragma once

#include "html/dom/element.h"
#include "html/view/event.h"
#include "quickjs.h"
#include "tool/text/string.h"
#include "xdomjs/runtime/hvalue.h"

namespace qjs {

class context;

// Every call gets a new Event object for the event; element is the dispatched element (the
// scope of selector matching), null for targets that are no element. A target that is no
// element gives its own script object, which listeners get as this and whose handler
// property and class methods are offered the event.
bool dispatch_script_event(html::event_target& target, context& c, html::event& e, html::element* element,
                           JSValueConst object = JS_UNDEFINED);
// The handler property of an event name on the object: "on<name>", else its camel-case form.
bool find_handler_property(JSContext* ctx, JSValueConst object, tool::chars name, hvalue& out);
// "on" and the name with its first character and each one after a "-" upper-cased, the "-" gone.
tool::string camel_handler_name(tool::chars name);

}  // namespace qjs
