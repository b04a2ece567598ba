// The carried tree path of a caret walk (see caret_walk_path.h).
#include "html/dom/caret_walk_path.h"

#include <algorithm>

#include "html/dom/element.h"

namespace html {

int32_t caret_walk_path::entry_of(const node* n) {
  n->parent()->renumber_children();
  return 2 * n->get_index();
}

void caret_walk_path::set_bound(const bookmark& bound) {
  tool::array<int32_t> full;
  bound.to_tree_path(full, nullptr);
  bound_set_ = !full.is_empty();
  bound_entry_ = bound_set_ ? full.last() : 0;
  if (bound_set_) full.pop();
  bound_nodes_ = full;
  rebuild(bound);
}

void caret_walk_path::rebuild(const bookmark& b) {
  nodes_.clear();
  b.tree_path(nodes_, nullptr);
  entry_ = nodes_.is_empty() ? 0 : nodes_.pop();
  at_ = b.target.ptr();
  size_t n = std::min(nodes_.length(), bound_nodes_.length());
  for (common_ = 0; common_ < n && nodes_[common_] == bound_nodes_[common_];) ++common_;
}

void caret_walk_path::push_node(const node* n) {
  int32_t e = entry_of(n);
  size_t depth = nodes_.length();
  nodes_.push(e);
  if (common_ == depth && depth < bound_nodes_.length() && bound_nodes_[depth] == e) ++common_;
}

void caret_walk_path::pop_node() {
  nodes_.pop();
  common_ = std::min(common_, nodes_.length());
}

void caret_walk_path::follow(const bookmark& b) {
  const node* n = b.target.ptr();
  const node* from = at_;
  if (!n || !from) return rebuild(b);
  if (n == from) {
    // The same node: only the position entry changes.
  } else if (n->parent() == from) {
    push_node(n);
  } else if (n == from->parent() && !nodes_.is_empty()) {
    pop_node();
  } else if (n->parent() && n->parent() == from->parent() && !nodes_.is_empty()) {
    pop_node();
    push_node(n);
  } else {
    return rebuild(b);
  }
  at_ = n;
  entry_ = b.path_entry();
}

int caret_walk_path::compare_with_bound() const {
  // Past the shared node entries the rest of the two paths (node entries, then the position
  // entry) decide; two entries of each settle it, as below the shared ones only a position
  // entry can equal the other side's entry, and the path it ends is then the shorter.
  int32_t a[2], b[2];
  size_t na = 0, nb = 0;
  if (at_) {
    for (size_t i = common_; i < nodes_.length() && na < 2; ++i) a[na++] = nodes_[i];
    if (na < 2) a[na++] = entry_;
  }
  if (bound_set_) {
    for (size_t i = common_; i < bound_nodes_.length() && nb < 2; ++i) b[nb++] = bound_nodes_[i];
    if (nb < 2) b[nb++] = bound_entry_;
  }
  // Without a node a path is empty, and only its first entry orders the other against it.
  return bookmark::compare_paths(tool::slice<int32_t>(a, na), tool::slice<int32_t>(b, nb));
}

}  // namespace html
