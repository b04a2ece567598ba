// The range walker yields the start, every position after it and the end itself when it is
// reached. A move that leaves the position where it was ends the walk, so a walk always ends.
#include "html/layout/range_walker.h"

#include <utility>

#include "html/dom/node.h"

namespace html {

range_walker::range_walker(view* v, bookmark start, bookmark end) : view_(v) {
  if (start > end) std::swap(start, end);
  start_ = start.normalized_copy();
  end_ = end.normalized_copy();
}

bool range_walker::next(bookmark& out) {
  if (!walking_) {
    current_ = start_;
  } else {
    bookmark before = current_;
    if (!current_.is_live() || !current_.move(view_, 2, &text_) || current_.same_as(before)) current_ = bookmark();
  }
  if (current_.is_live() && current_ <= end_) {
    out = current_;
    walking_ = true;
    return true;
  }
  walking_ = false;
  current_ = bookmark();
  return false;
}

}  // namespace html
