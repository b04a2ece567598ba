// Catches caret steps that go round: a position that comes back means the steps would never
// end. Brent's cycle test: one saved position, re-saved at doubling distances, so a loop is
// seen within a few times its length and a walk that ends costs nothing extra.
#pragma once

#include <cstdint>

#include "html/dom/bookmark.h"

namespace html {

class caret_loop_guard {
public:
  explicit caret_loop_guard(const bookmark& start) : saved_(start) {}
  // Records where a step landed; true once the steps have come round.
  bool looped(const bookmark& b) {
    if (b.same_as(saved_)) return true;
    if (++steps_ == span_) {
      saved_ = b;
      span_ *= 2;
      steps_ = 0;
    }
    return false;
  }

private:
  bookmark saved_;
  uint64_t span_ = 1, steps_ = 0;
};

}  // namespace html
