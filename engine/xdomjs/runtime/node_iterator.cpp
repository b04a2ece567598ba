// Node iteration: the mask is tested before the filter is called, so a node of a kind not
// shown never reaches script.
#include "xdomjs/runtime/node_iterator.h"

#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {

html::node_handle node_iterator::next_node(JSContext* ctx, bool forward) {
  walker.forward = forward;
  while (walker.next(reference)) {
    int type = reference->get_node_type();
    if (type < 1 || !(mask & (1u << (type - 1)))) continue;
    if (accept_node(ctx, reference.ptr(), walker.skip_children)) return reference;
  }
  return nullptr;
}

bool node_iterator::accept_node(JSContext* ctx, html::node* n, bool& skip) {
  if (!filter_function.is_function(ctx)) return true;
  JSValue arg = element_object_of(ctx, n);
  hvalue result = hvalue::adopt(JS_Call(ctx, filter_function.get(), filter_object.get(), 1, &arg));
  JS_FreeValue(ctx, arg);
  xcontext(ctx).request_job_pump();
  if (JS_IsException(result.get())) throw exec_exception();
  int32_t answer = 0;
  if (JS_ToInt32(ctx, &answer, result.get()) < 0) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    throw om::type_error("int expected");
  }
  if (answer == filter_reject_subtree) skip = true;
  return answer == filter_accept;
}

JSValue node_iterator::iterator_next(JSContext* ctx) {
  html::node_handle n = next_node(ctx);
  hvalue step = hvalue::adopt(JS_NewObject(ctx));
  if (n)
    JS_SetPropertyStr(ctx, step.get(), "value", element_object_of(ctx, n.ptr()));
  else
    JS_SetPropertyStr(ctx, step.get(), "done", JS_TRUE);
  return step.dup(ctx);
}

}  // namespace qjs
