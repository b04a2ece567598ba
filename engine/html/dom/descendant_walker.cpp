// Stepping the descendant walk in document order, passing over the subtree of the element just
// yielded when that was asked for.
#include "html/dom/descendant_walker.h"

#include <utility>

#include "html/dom/element_walker.h"

namespace html {

bool descendant_walker::next(element*& out) {
  if (!root) return false;
  if (state == not_started) {
    current = current ? next_element_in_order(current.ptr(), root.ptr()) : root->get_first_element_child();
    state = walking;
  } else if (current) {
    bool pass = std::exchange(skip_children, false);
    current = pass ? next_element_after(current.ptr(), root.ptr()) : next_element_in_order(current.ptr(), root.ptr());
  }
  if (!current) return false;
  out = current.ptr();
  return true;
}

}  // namespace html
