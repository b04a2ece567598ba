// An under-full child and its neighbour (the right one, or the left for the last child) are
// merged when their keys fit in one page; otherwise their keys are shared out again and the
// separator between them in the parent is replaced. In inner pages the separator comes down
// between the two pages' keys, and the key at the new boundary goes up.
//
// A leaf that overflows beside a neighbour with room shares its keys with it instead of
// splitting: leaves of random inserts then split only when a neighbour is full too, and end up
// fuller than the half that a split leaves.
#include <cstdlib>

#include "db/btree.h"
#include "db/index_key.h"

namespace db {

namespace {

// Where the keys of a node are shared out between two pages: fixed-size keys leave the
// neighbour floor(t / 2) of the t ids, strings take the fitting boundary of closest sizes.
uint32_t share_cut(const btree_node& all, bool neighbour_right) {
  const uint32_t m = uint32_t(all.items.size());
  if (key_size(all.type)) {
    uint32_t t = m + all.inner, left = neighbour_right ? t - t / 2 : t / 2;
    return all.inner ? left - 1 : left;
  }
  const uint32_t first = all.inner ? 0 : 1, c = all.even_cut(first);
  return c == UINT32_MAX ? first : c;
}

}  // namespace

bool dbBtree::share_with_neighbour(btree_node& parent, uint32_t at, const btree_node& page, std::vector<uint8_t>& separator) {
  // the pair of children (l, l + 1): the left neighbour with the page, else the page with the right
  for (uint32_t l = at ? at - 1 : at; l <= at && l + 1 <= parent.items.size(); ++l) {
    const bool neighbour_right = l == at;
    btree_node neighbour = node(parent.child(neighbour_right ? at + 1 : l), 1);
    const btree_node& left = neighbour_right ? page : neighbour;
    const btree_node& right = neighbour_right ? neighbour : page;
    btree_node all(type_, false);
    all.items = left.items;
    all.items.insert(all.items.end(), right.items.begin(), right.items.end());
    if (all.used() > 2 * db_page_room) continue;
    const uint32_t c = share_cut(all, neighbour_right), m = uint32_t(all.items.size());
    if (c == 0 || c >= m || all.used_of(0, c) > db_page_room || all.used_of(c, m) > db_page_room) continue;
    btree_node low(type_, false), high(type_, false);
    low.items.assign(all.items.begin(), all.items.begin() + c);
    high.items.assign(all.items.begin() + c, all.items.end());
    write_page(parent.child(l), low);
    write_page(parent.child(l + 1), high);
    const btree_item& up = all.items[c - 1];
    separator.assign(up.key, up.key + up.length);
    parent.items[l].key = separator.data();
    parent.items[l].length = uint32_t(separator.size());
    return true;
  }
  return false;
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
