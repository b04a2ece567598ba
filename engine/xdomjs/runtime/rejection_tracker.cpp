// The rejections wait with their promise, reason and context held; a handler added later finds
// its promise by identity.
#include "xdomjs/runtime/rejection_tracker.h"

#include <utility>

#include "xdomjs/runtime/xcontext.h"

namespace qjs {

void rejection_tracker::release(rejection& r) {
  r.promise.clear();
  r.reason.clear();
  JS_FreeContext(r.ctx);
}

void rejection_tracker::track(JSContext* ctx, JSValueConst promise, JSValueConst reason, bool handled) {
  if (!handled) {
    pending_.push_back({JS_DupContext(ctx), hvalue(promise), hvalue(reason)});
    return;
  }
  for (size_t i = pending_.size(); i-- > 0;)
    if (JS_VALUE_GET_PTR(pending_[i].promise.get()) == JS_VALUE_GET_PTR(promise)) {
      rejection taken = std::move(pending_[i]);
      pending_.erase(pending_.begin() + std::ptrdiff_t(i));
      release(taken);
      return;
    }
}

void rejection_tracker::report_when_settled(JSRuntime* rt) {
  if (pending_.empty() || JS_IsJobPending(rt)) return;
  const void* code = nullptr;
  uint32_t pc = 0;
  if (JS_GetCallerPosition(pending_.front().ctx, &code, &pc)) return;
  report_now();
}

// A report runs script (console.reportException), which may reject again: those wait for the
// next report.
void rejection_tracker::report_now() {
  if (reporting_) return;
  reporting_ = true;
  std::vector<rejection> due = std::exchange(pending_, {});
  for (rejection& r : due) {
    xcontext(r.ctx).report_unhandled_rejection(r.reason.get());
    release(r);
  }
  reporting_ = false;
}

void rejection_tracker::clear() {
  std::vector<rejection> dropped = std::exchange(pending_, {});
  for (rejection& r : dropped) release(r);
}

}  // namespace qjs
