// The links every tree edit keeps, checked over a subtree by the script fuzz targets that edit
// trees: each child's parent is the element whose children hold it, at its index there (its
// element index among the element children), and no node is held twice. A break stops the run.
#pragma once

#include <unordered_set>
#include <vector>

#include "html/dom/element.h"

inline void check_tree_soundness(html::node* root) {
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
      bool held_once = seen.insert(c.ptr()).second;
      if (!held_once || c->parent() != e || c->get_index() != position) __builtin_trap();
      if (c->is_element() && static_cast<html::element*>(c.ptr())->element_index() != element_ordinal++) __builtin_trap();
      pending.push_back(c.ptr());
      ++position;
    }
  }
}
