// Document order of positions: a bookmark's tree path (the child indexes from the top down to
// its node, then its position) and the comparison of two paths, which orders a position
// between two children after everything inside the earlier child.
#include <algorithm>

#include "html/dom/bookmark.h"
#include "html/dom/element.h"

namespace html {
int32_t bookmark::path_entry() const {
  int32_t at_most = std::clamp(at(), INT32_MIN / 2, INT32_MAX / 2 - 1);
  return 2 * at_most + (after ? 1 : 0);
}

void bookmark::tree_path(tool::array<int32_t>& out, const node* stop) const {
  if (!target) return;
  size_t first = out.length();
  out.push(path_entry());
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

namespace {

size_t order_depth(const node* n) {
  size_t d = 0;
  for (const element* p = n->parent(); p; p = p->parent()) ++d;
  return d;
}

int32_t order_index(const node* n) {
  n->parent()->renumber_children();
  return n->get_index();
}

int order_sign(int32_t a, int32_t b) { return a < b ? -1 : a > b ? 1 : 0; }

// The two paths in full: for the rare orders the climb cannot settle (different trees, nodes
// outside their parents' child lists, one node above the other at the same entry).
int order_by_paths(const bookmark& a, const bookmark& b) {
  tool::array<int32_t> pa, pb;
  a.tree_path(pa, nullptr);
  b.tree_path(pb, nullptr);
  return bookmark::compare_paths(pa.to_slice(), pb.to_slice());
}

}  // namespace

int bookmark::compare(const bookmark& a, const bookmark& b) {
  int32_t ea = a.path_entry(), eb = b.path_entry();
  if (!a.target || !b.target) return order_by_paths(a, b);
  if (a.target == b.target) return order_sign(ea, eb);
  // Climb to the same depth, then together to the common ancestor; below it the two children
  // (or a position of the ancestor itself) decide.
  const node *x = a.target.ptr(), *y = b.target.ptr(), *below_x = nullptr, *below_y = nullptr;
  size_t dx = order_depth(x), dy = order_depth(y);
  for (; dx > dy; --dx) below_x = x, x = x->parent();
  for (; dy > dx; --dy) below_y = y, y = y->parent();
  while (x != y) {
    below_x = x, below_y = y;
    x = x->parent(), y = y->parent();
    if (!x || !y) return order_by_paths(a, b);
  }
  int32_t ix = below_x ? 2 * order_index(below_x) : ea, iy = below_y ? 2 * order_index(below_y) : eb;
  if (ix < 0 || iy < 0 || ix == iy) return order_by_paths(a, b);
  return order_sign(ix, iy);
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
