// An under-full child and its neighbour (the right one, or the left for the last child) are
// merged when their keys fit in one page; otherwise their keys are shared out again and the
// separator between them in the parent is replaced. In inner pages the separator comes down
// between the two pages' keys, and the key at the new boundary goes up.
//
// A leaf that split beside a neighbour with room shares the keys of the three pages out into
// two: leaves of random inserts then split only when a neighbour is full too, and end up fuller
// than the half that a split leaves.
#include <cstdlib>

#include "db/btree.h"
#include "db/index_key.h"

namespace db {

namespace {

// Where the keys of a node are shared out between two pages: fixed-size keys leave the
// neighbour floor(t / 2) of the t ids, strings take the fitting boundary of closest sizes.
uint32_t share_cut(const btree_node& all, bool neighbour_right) {
  const uint32_t m = uint32_t(all.items.size()), k = key_size(all.type);
  if (k) {
    uint32_t t = m + all.inner, left = neighbour_right ? t - t / 2 : t / 2;
    return all.inner ? left - 1 : left;
  }
  uint32_t best = all.inner ? 0 : 1, best_difference = UINT32_MAX;
  for (uint32_t c = best; c < m; ++c) {
    uint32_t a = all.used_of(0, c), b = all.used_of(all.inner ? c + 1 : c, m);
    if (a > db_page_room || b > db_page_room) continue;
    uint32_t difference = a > b ? a - b : b - a;
    if (difference < best_difference) best = c, best_difference = difference;
  }
  return best;
}

}  // namespace

bool dbBtree::absorb_split(btree_node& parent, uint32_t at, std::vector<uint8_t>& separator) {
  // the left neighbour with the two halves, else the two halves with the right neighbour
  return (at > 0 && share_three(parent, at - 1, at, separator)) || share_three(parent, at, at, separator);
}

bool dbBtree::share_three(btree_node& parent, uint32_t first, uint32_t made_at, std::vector<uint8_t>& separator) {
  if (first + 2 > parent.items.size()) return false;
  btree_node pages[3] = {node(parent.child(first), 1), node(parent.child(first + 1), 1), node(parent.child(first + 2), 1)};
  btree_node all(type_, false);
  for (const btree_node& p : pages) all.items.insert(all.items.end(), p.items.begin(), p.items.end());
  if (all.used() > 2 * db_page_room) return false;
  const uint32_t c = share_cut(all, false), m = uint32_t(all.items.size());
  if (c == 0 || all.used_of(0, c) > db_page_room || all.used_of(c, m) > db_page_room) return false;
  // the page the split made goes: it is new in this transaction, and freed at once
  const uint32_t made = parent.child(made_at);
  uint32_t kept[2], k = 0;
  for (uint32_t i = first; i < first + 3; ++i)
    if (parent.child(i) != made) kept[k++] = parent.child(i);
  btree_node low(type_, false), high(type_, false);
  low.items.assign(all.items.begin(), all.items.begin() + c);
  high.items.assign(all.items.begin() + c, all.items.end());
  write_page(kept[0], low);
  write_page(kept[1], high);
  store_.free_page(made);
  const btree_item& up = all.items[c - 1];
  separator.assign(up.key, up.key + up.length);
  parent.items[first] = {separator.data(), uint32_t(separator.size()), kept[0]};
  parent.items.erase(parent.items.begin() + first + 1);
  parent.set_child(first + 1, kept[1]);
  return true;
}

dbBtree::result dbBtree::rebalance(uint32_t id, btree_node& parent, uint32_t j, uint32_t level, splits& out) {
  if (parent.items.empty()) return underfull;  // a lone child: the level above rebalances this page
  const uint32_t l = j < parent.items.size() ? j : j - 1;
  const uint32_t left_id = parent.child(l), right_id = parent.child(l + 1);
  btree_node left = node(left_id, level - 1), right = node(right_id, level - 1);
  btree_node all(type_, left.inner);
  all.items = left.items;
  if (all.inner) all.items.push_back({parent.items[l].key, parent.items[l].length, left.last});
  all.items.insert(all.items.end(), right.items.begin(), right.items.end());
  all.last = right.last;

  if (all.fits()) {
    write_page(left_id, all);
    store_.free_page(right_id);
    parent.set_child(l + 1, left_id);
    parent.items.erase(parent.items.begin() + l);
    write_page(id, parent);
    return short_of_keys(parent) ? underfull : done;
  }
  const uint32_t c = share_cut(all, j == l), m = uint32_t(all.items.size());
  btree_node low(type_, all.inner), high(type_, all.inner);
  low.items.assign(all.items.begin(), all.items.begin() + c);
  high.items.assign(all.items.begin() + (all.inner ? c + 1 : c), all.items.begin() + m);
  high.last = all.last;
  const btree_item& up = all.inner ? all.items[c] : all.items[c - 1];
  low.last = up.id;
  std::vector<uint8_t> separator(up.key, up.key + up.length);
  write_page(left_id, low);
  write_page(right_id, high);
  parent.items[l].key = separator.data();
  parent.items[l].length = uint32_t(separator.size());
  return store(id, parent, out) ? split_up : done;
}

}  // namespace db
