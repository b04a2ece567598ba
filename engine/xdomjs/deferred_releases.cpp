// The hand-over of script values to their runtime's thread.
#include "xdomjs/deferred_releases.h"

#include <utility>

namespace qjs {

void deferred_releases::add(JSContext* ctx, JSValue v) {
  tool::auto_lock guard(lock_);
  entries_.push_back({ctx, v});
}

void deferred_releases::run() {
  for (;;) {
    std::vector<entry> taken;
    {
      tool::auto_lock guard(lock_);
      if (entries_.empty()) return;
      std::swap(taken, entries_);
    }
    // Freeing may end holders whose own values come back here; the loop picks them up.
    for (const entry& e : taken) {
      JS_FreeValue(e.ctx, e.value);
      JS_FreeContext(e.ctx);
    }
  }
}

}  // namespace qjs
