// evalModule: a module compiled from text and evaluated at once; its namespace is returned
// once the promise of its evaluation is fulfilled, or after 100 rounds of pending jobs and view
// work. A body that fails rejects that promise, whose error the rejection tracker reports.
#include "html/dom/document.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/global_functions.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs::global_function {
namespace {

constexpr int settle_rounds = 100;

}  // namespace

JSValue eval_module(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  xcontext xc(ctx);
  tool::string source = js_to_string(ctx, arg_at(argc, argv, 0));
  tool::string name = argc > 1 ? js_to_string(ctx, argv[1]) : tool::string();
  if (name.is_empty())
    if (html::document* d = xc.get_document()) name = d->get_document_url();
  JSValue compiled = JS_Eval(ctx, source.c_str(), source.length(), name.c_str(),
                             JS_EVAL_TYPE_MODULE | JS_EVAL_FLAG_COMPILE_ONLY);
  if (JS_IsException(compiled)) return compiled;
  auto* module = static_cast<JSModuleDef*>(JS_VALUE_GET_PTR(compiled));
  // A module that fails to link is gone with its exception, which the caller gets as for a
  // syntax error.
  JSValue evaluation = JS_EvalFunction(ctx, compiled);
  if (JS_IsException(evaluation)) return evaluation;
  hvalue promise = hvalue::adopt(evaluation);
  JSContext* job_ctx = nullptr;
  for (int round = 0; round < settle_rounds && JS_PromiseState(ctx, promise.get()) != JS_PROMISE_FULFILLED; ++round) {
    if (JS_ExecutePendingJob(JS_GetRuntime(ctx), &job_ctx) < 0 && job_ctx) xcontext(job_ctx).report_exception();
    xc.pump_view_work();
  }
  return JS_GetModuleNamespace(ctx, module);
}

}  // namespace qjs::global_function
