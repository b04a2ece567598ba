// The element's script timers: one per function code, so that closures of one function body
// stand for the same timer; the key of a timer is its function's object word.
#include <algorithm>

#include "html/view/view.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/dom/element_members.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/script_timer_kinds.h"
#include "xdomjs/runtime/timer_callback.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs::element_member {

JSValue timer(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  JSValueConst handler = arg_at(argc, argv, 1);
  int32_t ms = js_to_int(ctx, arg_at(argc, argv, 0));
  html::element* e = element_this(ctx, self);
  html::view* v = xcontext(ctx).get_view();
  if (!v || !JS_IsFunction(ctx, handler)) return JS_FALSE;
  html::element_handle keep(e);
  v->kill_element_timers_if(e, [handler](uint64_t key, uint32_t kind) {
    // The record of an element script timer holds its function, so the word stays an object.
    return kind == script_timer_kind::element &&
           JS_IsSameCode(JS_MKPTR(JS_TAG_OBJECT, reinterpret_cast<void*>(uintptr_t(key))), handler);
  });
  if (ms == 0) return JS_FALSE;
  uint64_t key = uint64_t(uintptr_t(JS_VALUE_GET_PTR(handler)));
  // A negative period would read as weeks: it is the shortest one instead.
  uint32_t period = uint32_t(std::max(ms, 1));
  v->set_element_timer(e, period, key, script_timer_kind::element, new timer_callback(hvalue(handler)));
  return JS_FALSE;
}

}  // namespace qjs::element_member
