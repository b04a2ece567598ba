// The global listener functions: those of the context's document, and a dispatch to an element
// named by the first argument. Both answer what the Element members they stand for answer.
#include "xdomjs/dom/element_members.h"
#include "xdomjs/dom/event_object.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/global_functions.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs::global_function {
namespace {

// The member called with the document's script object as its receiver.
JSValue on_document(JSContext* ctx, int argc, JSValueConst* argv,
                    JSValue (*member)(JSContext*, JSValueConst, int, JSValueConst*)) {
  hvalue d = hvalue::adopt(document_to_js(ctx, xcontext(ctx).get_document()));
  return member(ctx, d.get(), argc, argv);
}

}  // namespace

JSValue add_event_listener(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return on_document(ctx, argc, argv, element_member::add_event_listener);
}

JSValue remove_event_listener(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return on_document(ctx, argc, argv, element_member::remove_event_listener);
}

// (element, event, post): without an element nothing is dispatched and the answer is false.
JSValue dispatch_event(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  JSValueConst target = arg_at(argc, argv, 0);
  html::element* e = JS_IsUndefined(target) ? nullptr : unwrap_element(ctx, target);
  unwrap_event(arg_at(argc, argv, 1));
  if (!e) return JS_FALSE;
  return element_member::dispatch_event(ctx, target, argc - 1, argv + 1);
}

}  // namespace qjs::global_function
