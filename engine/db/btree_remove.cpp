// Removal: the entry is looked for from the key's lower bound on, in the next children too while
// equal keys can continue there. A page left under half full is merged with a neighbour, or
// shares its neighbour's keys when both do not fit in one page; a root left without keys gives
// way to its only child.
#include "db/btree.h"

#include "db/index_key.h"

namespace db {

bool dbBtree::remove(dbKey key, uint32_t object) {
  if (!root_) return false;
  splits s;
  uint32_t root = root_, height = height_;
  result r = remove_from(root_, key, height_, object, s);
  if (r == not_found) return false;
  grow(s);
  if (r == underfull) shrink();
  if (root != root_ || height != height_) write_header();
  return true;
}

void dbBtree::shrink() {
  while (root_) {
    btree_node n = node(root_, height_);
    if (!n.items.empty()) return;
    uint32_t old = root_;
    root_ = height_ > 1 ? n.last : 0;
    --height_;
    store_.free_page(old);
  }
}

bool dbBtree::short_of_keys(uint32_t count, uint32_t used, bool inner) const {
  uint32_t k = key_size(type_);
  if (!k) return used + (inner ? 0 : 8) < 2044;
  return inner ? used < 2044 : count <= fixed_capacity(k) / 2;
}

// Removes in place, or from the decoded items where the page is not packed; true when the leaf
// is left short of keys.
bool dbBtree::take_from_leaf(uint32_t id, uint32_t i) {
  uint8_t* p = store_.get_page_for_update(id);
  bool removed = db::remove_from_leaf(p, type_, i);
  bool short_of = removed && short_of_keys(btree_page(p, type_, false).count(), page_used(p, type_, false), false);
  store_.seal_page(id, p);
  store_.cache().unpin(p);
  if (removed) return short_of;
  btree_node n = node(id, 1);
  n.items.erase(n.items.begin() + i);
  write_page(id, n);
  return short_of_keys(n);
}

dbBtree::result dbBtree::remove_from(uint32_t id, dbKey key, uint32_t level, uint32_t object, splits& out) {
  const uint8_t* p = page(id, level);
  btree_page view(p, type_, level > 1);
  uint32_t i = view.lower_bound(key.bytes, key.length, false), count = view.count();
  std::vector<uint32_t> children;
  if (level == 1) {
    while (i < count && view.compare(i, key.bytes, key.length) == 0 && object && view.id(i) != object) ++i;
    bool found = i < count && view.compare(i, key.bytes, key.length) == 0;
    store_.cache().unpin(p);
    if (!found) return not_found;
    return take_from_leaf(id, i) ? underfull : done;
  }
  for (uint32_t j = i; j <= count; ++j) {
    children.push_back(view.id(j));
    if (j < count && view.compare(j, key.bytes, key.length) > 0) break;
  }
  store_.cache().unpin(p);
  for (uint32_t c = 0; c < children.size(); ++c) {
    splits below;
    result r = remove_from(children[c], key, level - 1, object, below);
    if (r == not_found) continue;
    if (r == done) return done;
    btree_node n = node(id, level);
    if (r == underfull) return rebalance(id, n, i + c, level, out);
    insert_splits(n, i + c, below);
    if (store(id, n, out)) return split_up;
    return short_of_keys(n) ? underfull : done;
  }
  return not_found;
}

}  // namespace db
