// Ending a document context's script life: what scripts created and never inserted goes with
// it, so that the node and script object pairs parked there are broken. The holder counts one
// reference of the engine context of its own, so that it stays readable after the context's
// script life was ended elsewhere.
#include "xdomjs/runtime/js_context_ref.h"

#include <utility>

#include "xdomjs/runtime/context.h"

namespace qjs {

void js_context_ref::assign(JSContext* ctx) {
  if (ctx) JS_DupContext(ctx);
  JSContext* old = std::exchange(ctx_, ctx);
  if (!old) return;
  if (context* owner = context::of(old)) {
    tool::handle<context> keep(owner);
    owner->dispose_detached_elements();
    if (html::view* v = owner->get_view(); v && v->debug_sink.ptr() == owner) v->set_debug_output(nullptr);
    owner->release_script_state();
  }
  JS_FreeContext(old);
}

}  // namespace qjs
