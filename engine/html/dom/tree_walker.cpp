// The walk goes down into children, then along siblings, then up to the nearest ancestor
// with a sibling, never above the root; backward is the mirror image.
#include "html/dom/tree_walker.h"

#include <utility>

#include "html/dom/element.h"

namespace html {

node* tree_walker::child_of(const node* n) const { return forward ? n->get_first_child() : n->get_last_child(); }

node* tree_walker::sibling_of(const node* n) const {
  return forward ? n->get_next_sibling() : n->get_previous_sibling();
}

node* tree_walker::first_step() const { return current ? current.ptr() : child_of(root.ptr()); }

node* tree_walker::later_step() {
  node* n = current.ptr();
  if (!n) return nullptr;
  if (node* child = std::exchange(skip_children, false) ? nullptr : child_of(n)) return child;
  for (; n && n != root.ptr(); n = n->parent())
    if (node* s = sibling_of(n)) return s;
  return nullptr;
}

bool tree_walker::next(node_handle& out) {
  node* n = state == state_start ? first_step() : later_step();
  if (!n) {
    state = state_start;
    current = nullptr;
    return false;
  }
  state = state_produced;
  current = n;
  out = n;
  return true;
}

}  // namespace html
