// Script Event objects over native events: each holds an html::event_proxy. The objects made for
// one native event of any kind but mouse share the proxy the event links to, so that each reads
// the event as it ended; a mouse event's object keeps its own copy, taken when it is made.
#pragma once

#include "html/view/event.h"
#include "html/view/event_proxy.h"
#include "quickjs.h"

namespace qjs {

// A new Event object for the native event.
JSValue make_event_object(JSContext* ctx, html::event& e);
// A new Event object over a proxy that holds an event made by script.
JSValue new_event_object(JSContext* ctx, JSValueConst proto, html::event_proxy* p);
// The proxy of an Event object; null for other values.
html::event_proxy* event_proxy_of(JSValueConst v);
// The event an Event object stands for, live or copied; throws om::type_error "Event was
// deleted" for every value that has none.
html::event* unwrap_event(JSValueConst v);

}  // namespace qjs
