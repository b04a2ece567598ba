// The script side of signals: the class "Signal", the Reactor factories signal, computed and
// effect, and the one signal per element and call site behind the Element method "signal".
#pragma once

#include "quickjs.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/signal.h"

namespace html {
class element;
}

namespace qjs {

// Registers "Signal" on the context (the class once per runtime).
void register_signal_class(JSContext* ctx);
// A new "Signal" object holding one reference to the signal.
JSValue signal_to_script(JSContext* ctx, signal* s);
// The factories' bodies; computed and effect throw om::type_error "function expected".
JSValue make_signal(JSContext* ctx, JSValueConst initial);
JSValue make_computed(JSContext* ctx, JSValueConst function);
JSValue make_effect(JSContext* ctx, JSValueConst function);
// signal, computed and effect on the Reactor object.
void add_signal_factories(JSContext* ctx, JSValueConst reactor);
// The signal of the calling code location on the element: the same for every run of that call,
// made with the initial value on the first.
tool::handle<signal> element_signal(JSContext* ctx, html::element* e, JSValueConst initial);

}  // namespace qjs
