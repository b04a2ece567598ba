// A resumable pre-order walk over the element descendants of a root, with a one-shot request
// to pass over the subtree of the element just yielded.
#pragma once

#include "html/dom/element.h"

namespace html {

class descendant_walker {
public:
  enum walk_state : int { not_started = 0, walking = 1 };

  explicit descendant_walker(element* root) : root(root) {}

  // The next element in document order into out; false at the end, and false from then on.
  bool next(element*& out);

  int state = not_started;
  element_handle root;
  // Set before the first step, the walk starts after this element (inside its subtree first).
  element_handle current;
  // The next step does not enter the current element's subtree; the step clears it.
  bool skip_children = false;
};

}  // namespace html
