// The caret walker: forwards it yields the start and every following position before the end;
// backwards the positions before the end down to the start. A step that does not move ends
// the walk, so a walk always ends.
#include "html/dom/caret_walker.h"

#include <utility>

#include "html/dom/node.h"

namespace html {

caret_walker::caret_walker(const bookmark& start, const bookmark& end, bool forward)
    : start_(start.normalized_copy()), end_(end.normalized_copy()), forward_(forward) {
  if (start_ > end_) std::swap(start_, end_);
  end_.to_tree_path(end_path_, nullptr);
}

bool caret_walker::finish() {
  state_ = walk_done;
  return false;
}

bool caret_walker::yield(bookmark& out) {
  out = current_;
  return true;
}

bool caret_walker::next(bookmark& out) {
  if (state_ == walk_done) return false;
  auto at_or_after_end = [&](const bookmark& b) {
    b.to_tree_path(path_, nullptr);
    return bookmark::compare_paths(path_.to_slice(), end_path_.to_slice()) >= 0;
  };
  auto step = [&]() {
    bookmark before = current_;
    bool ok = forward_ ? current_.target->next_position(current_, ch_) : current_.target->previous_position(current_, ch_);
    return ok && current_.is_live() && !current_.same_as(before);
  };
  if (forward_) {
    if (state_ == walk_first) {
      state_ = walk_forward;
      current_ = start_;
      if (!current_.is_live() || at_or_after_end(current_)) return finish();
      return yield(out);
    }
    if (!step() || at_or_after_end(current_)) return finish();
    return yield(out);
  }
  if (state_ == walk_first) {
    state_ = walk_backward;
    current_ = end_;
    if (!current_.is_live() || !step()) return finish();
    return yield(out);
  }
  if (current_.same_as(start_)) return finish();
  if (!step() || current_ < start_) return finish();
  return yield(out);
}

}  // namespace html
