// The caret walker: forwards it yields the start and every following position before the end;
// backwards the positions before the end down to the start. The range walk yields the end as
// well. A step that does not move, or that comes back to where the walk has been, ends the
// walk, so a walk always ends. Each step costs a constant amount however deep the tree: the
// current position's path is carried along and ordered against the bound.
#include "html/dom/caret_walker.h"

#include <utility>

#include "html/dom/node.h"

namespace html {

caret_walker::caret_walker(const bookmark& start, const bookmark& end, bool forward)
    : start_(start.normalized_copy()), end_(end.normalized_copy()), forward_(forward) {
  if (start_ > end_) start_.swap(end_);
}

caret_walker::caret_walker(view* v, const bookmark& start, const bookmark& end) : view_(v), start_(start), end_(end), forward_(true) {
  if (start_ > end_) start_.swap(end_);
  start_ = start_.normalized_copy();
  end_ = end_.normalized_copy();
}

bool caret_walker::finish() {
  // A range walk starts over; a caret walk stays over.
  state_ = view_ ? walk_first : walk_done;
  current_ = bookmark();
  return false;
}

bool caret_walker::past_end() const {
  int order = path_.compare_with_bound();
  return view_ ? order > 0 : order >= 0;
}

bool caret_walker::step() {
  bookmark before = current_;
  bool ok;
  if (view_) {
    ok = current_.move(view_, 2, &text_);
  } else {
    const node* n = current_.target.ptr();
    ok = forward_ ? n->next_position(current_, ch_) : n->previous_position(current_, ch_);
  }
  if (!ok || !current_.is_live() || current_.same_as(before) || guard_.looped(current_)) return false;
  path_.follow(current_);
  return true;
}

void caret_walker::skip_to(const bookmark& b) {
  if (state_ == walk_done || state_ == walk_first || !b.is_live()) return;
  current_ = b;
  ch_ = 0;
  path_.follow(current_);
}

bool caret_walker::next(bookmark& out) {
  if (state_ == walk_done) return false;
  if (state_ == walk_first) {
    state_ = forward_ ? walk_forward : walk_backward;
    current_ = forward_ ? start_ : end_;
    guard_ = caret_loop_guard(current_);
    if (!current_.is_live()) return finish();
    path_.set_bound(forward_ ? end_ : start_);
    path_.follow(current_);
    if (forward_ ? past_end() : !step()) return finish();
  } else if (forward_) {
    if (!step() || past_end()) return finish();
  } else {
    if (current_.same_as(start_) || !step() || path_.compare_with_bound() < 0) return finish();
  }
  out = current_;
  return true;
}

}  // namespace html
