// Stepping the child walk: each element child is offered to the skip filter, then to the accept
// filter; a filter that replaces the child with null ends the walk.
#include "html/dom/child_walker.h"

namespace html {

child_walker::child_walker(void* user, element* root, filter accept, filter skip)
    : user(user), root(root), accept(std::move(accept)), skip(std::move(skip)) {}

bool child_walker::ask(const filter& f) {
  element* child = current.ptr();
  bool answer = f(user, child);
  if (child != current.ptr()) current = child;
  return answer;
}

bool child_walker::next(element*& out) {
  if (state == ended || !root) return false;
  for (;;) {
    if (state == before_first)
      current = root->get_first_element_child();
    else
      current = current->get_next_element_sibling();
    state = walking;
    if (!current) break;
    if (skip && ask(skip)) {
      if (!current) break;
      continue;
    }
    bool taken = !accept || ask(accept);
    if (!current) break;
    if (taken) {
      out = current.ptr();
      return true;
    }
  }
  state = ended;
  return false;
}

}  // namespace html
