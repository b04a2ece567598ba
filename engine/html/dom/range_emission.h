// What a node written as HTML is told when a range is being marked in the output: the range's
// two bookmarks, and what to call as the writing passes each of them (an editor puts its
// markers there). Calling a callback that was left empty throws std::bad_function_call.
#pragma once

#include <functional>

#include "html/dom/bookmark.h"

namespace html {

struct range_emission_ctx {
  bookmark start, end;
  std::function<void()> on_start, on_end;

  // Whether a bookmark of n can be one of the two: the writer makes n's bookmarks only then.
  bool touches(const node* n) const { return start.target.ptr() == n || end.target.ptr() == n; }
  // Calls on-start and on-end for each bookmark that is b (the same node, position and flag).
  void pass(const bookmark& b) const {
    if (b.same_as(start)) on_start();
    if (b.same_as(end)) on_end();
  }
};

}  // namespace html
