// The elements below a root in document order, outside nested documents, for the passes over
// a whole document (its script elements, the script classes its styles declare, the paragraphs
// its first layout will make). A visit that answers false keeps the walk out of the element's
// children.
// The walk keeps a stack of positions in the children arrays: a step is one array read, where
// sibling links cost a search of the parent's children and a reference per element. Each
// level holds its element, and its position is checked against the array at every step, so
// a visit may change the tree: what it adds below or after the element is walked, and an
// element it removes is passed over.
#pragma once

#include <type_traits>
#include <vector>

#include "html/dom/element.h"

namespace html {

template <class Visit>
void for_each_element_below(element* root, Visit&& visit) {
  struct level {
    element_handle parent;
    size_t next;
  };
  if (!root) return;
  std::vector<level> stack;
  stack.reserve(32);
  stack.push_back(level{element_handle(root), 0});
  while (!stack.empty()) {
    level& top = stack.back();
    if (top.next >= top.parent->children.length()) {
      stack.pop_back();
      continue;
    }
    node* n = top.parent->children[top.next++].ptr();
    if (!n->is_element() || n->is_document()) continue;
    element_handle e(static_cast<element*>(n));
    if constexpr (std::is_same_v<std::invoke_result_t<Visit&, element*>, bool>) {
      if (!visit(e.ptr())) continue;
    } else {
      visit(e.ptr());
    }
    if (!e->children.is_empty()) stack.push_back(level{std::move(e), 0});
  }
}

}  // namespace html
