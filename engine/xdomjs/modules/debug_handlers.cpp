// The handlers of "@debug": console output and arriving resources go to functions a debugging
// client sets in its context, and the number that names the container of the context's document.
#include "html/dom/document.h"
#include "xdomjs/modules/debug_exports.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/om_error.h"

namespace qjs::debug {

context& context_of_call(JSContext* ctx) {
  context* c = context::of(ctx);
  if (!c) throw om::type_error("no script context");
  return *c;
}

hvalue adopt_checked(JSValue v) {
  if (JS_IsException(v)) throw exec_exception();
  return hvalue::adopt(v);
}

JSValue ignore_unhandled_exceptions(JSContext*, JSValueConst, int, JSValueConst*) { return JS_UNDEFINED; }

JSValue set_console_output_handler(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  context& c = context_of_call(ctx);
  JSValue previous = c.output_handler().dup(ctx);
  c.set_output_handler(hvalue(arg_at(argc, argv, 0)));
  if (html::view* v = c.get_view()) v->set_debug_output(&c);
  return previous;
}

JSValue set_resource_arrival_handler(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  context_of_call(ctx).resource_arrival_handler = hvalue(arg_at(argc, argv, 0));
  return JS_TRUE;
}

// A frame's document is contained by its frame element, a top document by its view. Both are
// numbered from the nodes' counter, so no two live containers share a number and no address
// reaches the script.
JSValue container_id(JSContext* ctx, JSValueConst, int, JSValueConst*) {
  context& c = context_of_call(ctx);
  html::document* d = c.get_document();
  if (html::element* frame = d ? d->parent() : nullptr) return JS_NewInt32(ctx, frame->uid());
  html::view* v = c.get_view();
  if (!v) return JS_NULL;
  if (v->debug_container_id == 0) v->debug_container_id = html::next_node_uid();
  return JS_NewInt32(ctx, v->debug_container_id);
}

}  // namespace qjs::debug
