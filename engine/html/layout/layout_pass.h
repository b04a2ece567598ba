// A layout pass of the root: while it runs, no style changes, nor the view's size or
// resolution, so what depends on those alone is worked out once per element and pass. Passes
// are numbered per thread; a pass begun inside another is part of it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace html {

class layout_pass {
public:
  layout_pass() : outermost_(current_ == 0) {
    if (!outermost_) return;
    if (++count_ == 0) ++count_;
    current_ = count_;
  }
  ~layout_pass() {
    if (!outermost_) return;
    current_ = 0;
    for (size_t i = 0; i < forget_count_; ++i) forgets_[i].forget(forgets_[i].cache);
    forget_count_ = 0;
  }
  layout_pass(const layout_pass&) = delete;
  layout_pass& operator=(const layout_pass&) = delete;

  // The running pass's number; 0 outside every pass.
  static uint32_t current() { return current_; }
  // Has forget(cache) called when the outermost pass ends, for what a cache keeps only for the
  // pass (style_pass_cache.h). A cache asks once per pass, at its first entry.
  static void forget_at_end(void* cache, void (*forget)(void*)) {
    if (forget_count_ < max_forgets) forgets_[forget_count_++] = {cache, forget};
  }

private:
  struct pending_forget {
    void* cache;
    void (*forget)(void*);
  };
  static constexpr size_t max_forgets = 8;
  static inline thread_local pending_forget forgets_[max_forgets];
  static inline thread_local size_t forget_count_ = 0;
  static inline thread_local uint32_t current_ = 0, count_ = 0;
  bool outermost_;
};

}  // namespace html
