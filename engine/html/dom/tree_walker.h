// A resumable pre-order walk over a subtree, forward or backward, that iterators, ranges and
// editors step one node at a time. The root itself is never produced.
#pragma once

#include <cstdint>

#include "html/dom/node.h"

namespace html {

class tree_walker {
public:
  static constexpr int32_t state_start = 0;
  static constexpr int32_t state_produced = 396;

  explicit tree_walker(node* root, node* start = nullptr) : root(root), current(start) {}

  // True and the next node in out, or false at the end (the next call starts over).
  bool next(node_handle& out);

  int32_t state = state_start;
  node_handle root;
  node_handle current;
  // One-shot: the next step does not enter the current node's children.
  bool skip_children = false;
  bool forward = true;

private:
  node* first_step() const;
  node* later_step();
  node* child_of(const node* n) const;
  node* sibling_of(const node* n) const;
};

}  // namespace html
