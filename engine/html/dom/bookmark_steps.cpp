// Counting caret positions: moving a bookmark by a number of node steps, and the number of
// steps between two bookmarks.
#include "html/dom/bookmark.h"
#include "html/dom/node.h"

namespace html {

namespace {

bool step_once(bookmark& b, bool forward) {
  if (!b.is_live()) return false;
  char16_t passed = 0;
  node* n = b.target.ptr();
  return (forward ? n->next_position(b, passed) : n->previous_position(b, passed)) && b.is_live();
}

}  // namespace

bool bookmark::step(int32_t count) {
  if (!is_live()) return false;
  bool forward = count > 0;
  for (int64_t left = count < 0 ? -int64_t(count) : int64_t(count); left > 0; --left)
    if (!step_once(*this, forward)) return false;
  return true;
}

int32_t bookmark::distance(bookmark a, bookmark b) {
  int32_t sign = 1;
  if (a.is_live() && b.is_live() && a > b) {
    a.swap(b);
    sign = -1;
  }
  int32_t count = 0;
  while (!a.same_as(b) && count < INT32_MAX && step_once(a, true)) ++count;
  return sign * count;
}

}  // namespace html
