// The pump copes with jobs whose context is gone: the job holds its engine context, which may
// no longer belong to a document context, and the report then goes to the thread's output.
#include "xdomjs/runtime/idle_pump.h"

#include "tool/async/dispatch.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

constexpr int jobs_per_turn = 10;

}  // namespace

void idle_pump() { idle_pump(*tool::async::dispatch::current()); }

void idle_pump(tool::async::dispatch& thread_dispatcher) {
  thread_dispatcher.pump();
  JSRuntime* rt = runtime::engine_of_thread();
  if (!rt) return;
  runtime::of(rt)->released_elsewhere.run();
  for (int i = 0; i < jobs_per_turn && JS_IsJobPending(rt); ++i) {
    JSContext* job_ctx = nullptr;
    if (JS_ExecutePendingJob(rt, &job_ctx) < 0 && job_ctx) xcontext(job_ctx).report_exception();
  }
  runtime::of(rt)->rejections.report_when_settled(rt);
  runtime::of(rt)->tear_down_if_put_off();
}

}  // namespace qjs
