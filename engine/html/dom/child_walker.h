// A resumable walk over the element children of one element. The walker holds the current
// child, so a child stays alive while it is current even when it leaves the tree; a child that
// has left ends the walk at the next step.
#pragma once

#include <functional>

#include "html/dom/element.h"

namespace html {

class child_walker {
public:
  // Filters see each child before it is yielded and may replace it (a null child ends the walk).
  using filter = std::function<bool(void* user, element*& child)>;
  enum walk_state : int { before_first = 0, walking = 1, ended = 2 };

  child_walker(void* user, element* root, filter accept = {}, filter skip = {});

  // The next child that skip does not claim and accept (when present) takes; false at the end,
  // and false from then on.
  bool next(element*& out);

  int state = before_first;
  void* user;
  element_handle root;
  element_handle current;
  filter accept;
  filter skip;

private:
  // Runs f on the current child and keeps the child it leaves.
  bool ask(const filter& f);
};

}  // namespace html
