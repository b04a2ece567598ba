// A layout pass of the root: while it runs, no style changes, nor the view's size or
// resolution, so what depends on those alone is worked out once per element and pass. Passes
// are numbered per thread; a pass begun inside another is part of it.
#pragma once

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
    forget_shared_edges();
  }
  layout_pass(const layout_pass&) = delete;
  layout_pass& operator=(const layout_pass&) = delete;

  // The running pass's number; 0 outside every pass.
  static uint32_t current() { return current_; }

private:
  // The box edges kept per style for the pass (box_edges.cpp).
  static void forget_shared_edges();
  static inline thread_local uint32_t current_ = 0, count_ = 0;
  bool outermost_;
};

}  // namespace html
