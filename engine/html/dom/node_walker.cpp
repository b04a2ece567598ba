// Stepping the rendered-tree walk: each step passes over what skip claims without entering it,
// enters what accept refuses, and stops at the first element accept takes.
#include "html/dom/node_walker.h"

#include <utility>

#include "html/dom/rendered_tree.h"

namespace html {

element* node_walker::step_into(const element* e) const {
  return forward ? rendered_tree::next(e, root.ptr()) : rendered_tree::prev(e, root.ptr());
}

element* node_walker::step_over(const element* e) const {
  return forward ? rendered_tree::next_skipping(e, root.ptr()) : rendered_tree::prev_skipping(e, root.ptr());
}

bool node_walker::next(element*& out) {
  if (!root) return false;
  element* e;
  if (state == not_started && !current) {
    e = step_into(root.ptr());
  } else {
    bool pass = std::exchange(skip_children, false);
    e = pass ? step_over(current.ptr()) : step_into(current.ptr());
  }
  while (e) {
    if (skip && skip(user, e))
      e = step_over(e);
    else if (!accept || accept(user, e))
      break;
    else
      e = step_into(e);
  }
  current = e;
  if (!e) {
    state = not_started;
    return false;
  }
  state = forward ? walking_forward : walking_backward;
  out = e;
  return true;
}

}  // namespace html
