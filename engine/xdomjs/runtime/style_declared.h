// What the script classes and aspects that style sheets declare share: the context they run in,
// the resolution of a declared name, and the guard that reports a failed step.
#pragma once

#include "html/dom/element.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/script_word.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {

// The context of the element's document when the document takes script classes; else null.
context* class_context_of(html::element* e);

// The element's script object with a new reference; null when it has none (none is made).
JSValue held_script_object(JSContext* ctx, html::element* e);

// A declared name's target: the global property path it names; else, when a module URL is
// given, the function the module exports under that name. Empty without a URL, and (when
// tolerated) for a module that did not load. Throws om::type_error from missing_format (with
// the name and the URL) for a module without such a function, and exec_exception with the error
// pending when reading the export throws.
hvalue resolve_declared(context& c, const tool::string& name, const tool::string& url, const char* missing_format,
                        bool tolerate_unloaded);

// Calls fn with this and the arguments, then asks for the job pump; throws exec_exception with
// the error pending.
hvalue call_or_throw(context& c, JSValueConst fn, JSValueConst self, int argc, JSValueConst* argv);

// Runs one step of script work; its failure is reported and ends only that step.
template <class F>
void run_reported(context& c, F&& step) {
  tool::handle<context> keep(&c);
  JSValue r = binding_call(c.engine_context(), [&] {
    step();
    return JS_UNDEFINED;
  });
  if (JS_IsException(r)) c.report_exception();
}

}  // namespace qjs
