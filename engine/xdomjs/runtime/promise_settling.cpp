/*
 * Calls a promise's settling function with one value, then requests a job pump even if that call
 * threw; an exception marker is only reported, with no call and no pump.
 */
#include "xdomjs/runtime/promise_settling.h"

#include "xdomjs/runtime/context.h"

namespace qjs {

void settle_in_context(context& c, JSValue value, const hvalue& settle) {
  if (JS_IsException(value)) {
    c.report_exception();
    return;
  }
  JSContext* ctx = c.engine_context();
  hvalue argument = hvalue::adopt(value);
  JSValueConst argv[] = {argument.get()};
  hvalue result = hvalue::adopt(JS_Call(ctx, settle.get(), JS_UNDEFINED, 1, argv));
  if (JS_IsException(result.get())) c.report_exception();
  c.request_job_pump();
}

}  // namespace qjs
