// Node iteration: the mask is tested before the filter is called, so a node of a kind not
// shown never reaches script.
#include "xdomjs/runtime/node_iterator.h"

#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {

// Only a walker standing on a node it has produced can have been carried out of the root; in any
// other state there is no place to check.
bool node_iterator::inside_root() const {
  return walker.state != html::tree_walker::state_produced || !walker.current ||
         walker.current->is_inside(walker.root.ptr(), false);
}

html::node_handle node_iterator::next_node(JSContext* ctx, bool forward) {
  walker.forward = forward;
  // The place is checked again on each turn, because the filter called below may move nodes.
  while (inside_root() && walker.next(reference)) {
    int type = reference->get_node_type();
    // Kind 3 is tested with 1 << 2 = 4; the lower bound keeps the shift count from going negative.
    // A masked node's children are still visited.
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
  // Any other answer, such as 2, drops the node but still walks its children.
  return answer == filter_accept;
}

JSValue node_iterator::iterator_next(JSContext* ctx) {
  html::node_handle n = next_node(ctx);
  return n ? iteration_value(ctx, element_object_of(ctx, n.ptr())) : iteration_done(ctx);
}

void mark_node_iterator(JSRuntime* rt, JSValueConst v, JS_MarkFunc* mark) {
  auto* it = static_cast<node_iterator*>(payload_of(v, dom_class::node_iterator));
  if (!it) return;
  // The cycle collector sees references held by native code only when they are marked.
  JS_MarkValue(rt, it->filter_object.get(), mark);
  JS_MarkValue(rt, it->filter_function.get(), mark);
}

}  // namespace qjs
