// What the element bindings give event delivery: the call that hands an event to an element's
// script listeners and handler properties, and the script object of an event. Until the
// bindings set them, no element listener hears anything and events reach scripts as null.
#pragma once

#include "html/dom/element.h"
#include "html/view/event.h"
#include "quickjs.h"

namespace qjs {

class context;

using script_event_dispatcher = bool (*)(html::event_target& target, context& c, html::event& e, html::element* at);
using event_wrapper = JSValue (*)(JSContext* ctx, html::event& e);

// Whether a listener or handler property of the target handled the event.
bool dispatch_script_event(html::event_target& target, context& c, html::event& e, html::element* at);
void set_script_event_dispatcher(script_event_dispatcher dispatch);

// A new reference to the event's script object in the context.
JSValue event_to_js(JSContext* ctx, html::event& e);
void set_event_wrapper(event_wrapper make);

}  // namespace qjs
