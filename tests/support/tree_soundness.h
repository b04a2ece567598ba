// The links every tree edit keeps, checked over a subtree by the tests and fuzz targets that
// edit trees: each child's parent is the element whose children hold it, at its index there
// (its element index among the element children), and no node is held twice.
#pragma once

#include <unordered_set>
#include <vector>

#include "html/dom/element.h"

// What broke first, or null when the subtree is sound.
inline const char* tree_soundness_fault(html::node* root) {
  std::unordered_set<const html::node*> seen{root};
  std::vector<html::node*> pending{root};
  while (!pending.empty()) {
    html::node* n = pending.back();
    pending.pop_back();
    if (!n->is_element()) continue;
    auto* e = static_cast<html::element*>(n);
    int32_t element_ordinal = 0;
    int32_t position = 0;
    for (const html::node_handle& c : e->get_child_nodes_slice()) {
      if (!seen.insert(c.ptr()).second) return "a node held twice";
      if (c->parent() != e) return "a child whose parent is another element";
      if (c->get_index() != position) return "a child at another index than its own";
      if (c->is_element() && static_cast<html::element*>(c.ptr())->element_index() != element_ordinal++)
        return "an element at another element index than its own";
      pending.push_back(c.ptr());
      ++position;
    }
  }
  return nullptr;
}

// For fuzz targets: a broken tree stops the run.
inline void check_tree_soundness(html::node* root) {
  if (tree_soundness_fault(root)) __builtin_trap();
}
