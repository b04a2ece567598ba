// Script values whose native holders ended on a thread that may not touch them: kept with one
// reference of their engine context until the runtime's own thread frees them.
#pragma once

#include <atomic>
#include <vector>

#include "quickjs.h"
#include "tool/lock.h"

namespace qjs {

class deferred_releases {
public:
  // Any thread: takes over the value and one reference of its engine context.
  void add(JSContext* ctx, JSValue v);
  // The runtime's thread: frees what was handed over, including what freeing hands over. Runs
  // before every script timer, so the empty case stays in the caller.
  void run() {
    if (queued_) run_queued();
  }

private:
  void run_queued();
  struct entry {
    JSContext* ctx;
    JSValue value;
  };
  tool::mutex lock_;
  std::vector<entry> entries_;
  // entries_ is not empty: read without the lock, so that a run with nothing to free is cheap.
  std::atomic<bool> queued_{false};
};

}  // namespace qjs
