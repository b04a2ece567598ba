// The hand-over of script values to their runtime's thread.
#include "xdomjs/runtime/deferred_releases.h"

#include <utility>

namespace qjs {

void deferred_releases::add(JSContext* ctx, JSValue v) {
  tool::auto_lock guard(lock_);
  entries_.push_back({ctx, v});
  queued_ = true;
}

void deferred_releases::run_queued() {
  while (queued_) {
    std::vector<entry> taken;
    {
      tool::auto_lock guard(lock_);
      std::swap(taken, entries_);
      queued_ = false;
    }
    // Freeing may end holders whose own values come back here; the loop picks them up.
    for (const entry& e : taken) {
      JS_FreeValue(e.ctx, e.value);
      JS_FreeContext(e.ctx);
    }
  }
}

}  // namespace qjs
