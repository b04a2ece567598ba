// Promise rejections that no handler had taken when they were made. A handler may still come in
// the same turn (a catch added after the rejection, an await of a rejected promise), so the
// report waits until the thread's job queue has drained, outside any script: only rejections
// still unhandled then are reported, each through its own context.
#pragma once

#include <vector>

#include "quickjs.h"
#include "xdomjs/runtime/hvalue.h"

namespace qjs {

class rejection_tracker {
public:
  rejection_tracker() = default;
  rejection_tracker(const rejection_tracker&) = delete;
  rejection_tracker& operator=(const rejection_tracker&) = delete;
  ~rejection_tracker() { clear(); }

  // The engine's tracker: a rejection without a handler, or a handler added to one.
  void track(JSContext* ctx, JSValueConst promise, JSValueConst reason, bool handled);
  // Reports the rejections still unhandled, once no job is pending and no script runs.
  void report_when_settled(JSRuntime* rt);
  // Reports them whatever is pending (a run that ends without running its jobs).
  void report_now();
  // Drops them unreported (the engine is going away).
  void clear();

private:
  struct rejection {
    JSContext* ctx;  // with a reference of its own
    hvalue promise;
    hvalue reason;
  };
  static void release(rejection& r);

  std::vector<rejection> pending_;
  bool reporting_ = false;
};

}  // namespace qjs
