// The bound on script dispatches nested in each other: each raises the view's counter while it
// runs and restores it however it ends; one that would start past the bound is refused with
// the range error "cyclic event", so handlers sending events to each other end.
#pragma once

#include "html/view/view.h"
#include "xdomjs/runtime/om_error.h"

namespace qjs {

class dispatch_nesting {
public:
  static constexpr int most_nested_dispatches = 32;
  explicit dispatch_nesting(html::view& v) : view_(v), depth_(v.dispatch_depth) {
    if (depth_ > most_nested_dispatches) throw om::range_error("cyclic event");
    view_.dispatch_depth = depth_ + 1;
  }
  ~dispatch_nesting() { view_.dispatch_depth = depth_; }
  dispatch_nesting(const dispatch_nesting&) = delete;
  dispatch_nesting& operator=(const dispatch_nesting&) = delete;

private:
  html::view& view_;
  int depth_;
};

}  // namespace qjs
