// Document order of positions: a bookmark's tree path (the child indexes from the top down to
// its node, then its position) and the comparison of two paths, which orders a position
// between two children after everything inside the earlier child.
#include <algorithm>

#include "html/dom/bookmark.h"
#include "html/dom/element.h"

namespace html {

void bookmark::tree_path(tool::array<int32_t>& out, const node* stop) const {
  if (!target) return;
  size_t first = out.length();
  out.push(2 * at() + (after ? 1 : 0));
  for (const node* n = target.ptr(); n && n != stop; n = n->parent()) {
    element* p = n->parent();
    if (!p) break;
    p->renumber_children();
    out.push(2 * n->get_index());
  }
  std::reverse(out.begin() + first, out.end());
}

void bookmark::to_tree_path(tool::array<int32_t>& out, const node* stop) const {
  out.clear();
  tree_path(out, stop);
}

bookmark bookmark::from_tree_path(tool::slice<int32_t> path, node* root) {
  if (!path.length || !root) return {};
  node* n = root;
  for (size_t i = 0; i + 1 < path.length; ++i) {
    int32_t e = path[i];
    if (!n->is_element()) return {};
    auto* el = static_cast<element*>(n);
    if (e < 0 || e / 2 >= el->child_count()) return n->get_position_in_parent(false);
    n = el->child(e / 2).ptr();
  }
  bookmark b;
  b.target = n;
  b.pos = path.last() >> 1;
  b.after = (path.last() & 1) != 0;
  return b;
}

int bookmark::compare_paths(tool::slice<int32_t> a, tool::slice<int32_t> b) {
  size_t common = std::min(a.length, b.length);
  for (size_t i = 0; i < common; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  if (a.length == b.length) return 0;
  // The longer path goes on below the shorter one's last step: a child position sorts after
  // it, a negative entry before.
  if (a.length > b.length) return a[common] >= 0 ? 1 : -1;
  return b[common] >= 0 ? -1 : 1;
}

int bookmark::compare(const bookmark& a, const bookmark& b) {
  tool::array<int32_t> pa, pb;
  a.tree_path(pa, nullptr);
  b.tree_path(pb, nullptr);
  return compare_paths(pa.to_slice(), pb.to_slice());
}

bool bookmark::is_live() const {
  return target && pos != unset && target->is_connected() && target->get_element_self();
}

bool bookmark::is_inside(const element* e) const { return is_live() && target->is_inside(e, true); }

bool bookmark::is_between(const bookmark& first, const bookmark& last) const {
  if (!is_live() || !first.is_live() || !last.is_live()) return false;
  const bookmark* lo = &first;
  const bookmark* hi = &last;
  if (*lo > *hi) std::swap(lo, hi);
  return *lo <= *this && *this < *hi;
}

}  // namespace html
