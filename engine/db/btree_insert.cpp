// Insertion: down to the leaf at the key's lower bound, then back up with the splits of every
// page that overflowed; a split of the root makes the tree one level higher. A page with room
// takes its new key in place; only a page that overflows is rebuilt from its items, a leaf
// sharing them with a neighbour that has room before it splits.
#include "db/btree.h"

namespace db {

bool dbBtree::insert(dbKey key, uint32_t object, bool replace) {
  splits s;
  if (!root_) {
    btree_node leaf(type_, false);
    leaf.items.push_back({key.bytes, key.length, object});
    root_ = store_.allocate_page();
    height_ = 1;
    write_page(root_, leaf);
  } else {
    uint32_t height = height_;
    if (insert_into(root_, key, height_, object, replace, true, s) == duplicate) return false;
    grow(s);
    if (height == height_) return true;
  }
  write_header();
  return true;
}

// rightmost: the page is the last of its level, where ascending keys arrive. held: where a leaf
// that overflows goes unwritten to its parent, which shares its keys with a neighbour or splits it.
dbBtree::result dbBtree::insert_into(uint32_t id, dbKey key, uint32_t level, uint32_t object, bool replace, bool rightmost,
                                     splits& out, btree_node* held) {
  const uint8_t* p = page(id, level);
  btree_page view(p, type_, level > 1);
  uint32_t i = view.lower_bound(key.bytes, key.length, false);
  const bool at_end = rightmost && i == view.count();
  bool equal = level == 1 && i < view.count() && view.compare(i, key.bytes, key.length) == 0;
  uint32_t child = level > 1 ? view.id(i) : 0;
  store_.cache().unpin(p);
  splits below;
  if (level > 1) {
    // a leaf that overflows comes back unwritten; the rightmost, where ascending keys arrive,
    // splits where it is full instead
    btree_node overflowed(type_, false);
    result r = insert_into(child, key, level - 1, object, replace, at_end, below, level == 2 && !at_end ? &overflowed : nullptr);
    if (r == overflow) {
      btree_node n = node(id, level);
      std::vector<uint8_t> separator;
      if (share_with_neighbour(n, i, overflowed, separator)) return store(id, n, out) ? split_up : done;
      store(child, overflowed, below);
    } else if (r != split_up) {
      return r;
    }
  } else if (equal && !replace && unique_) {
    return duplicate;
  }
  bool in_place;
  if (level > 1 && below.size() == 1) {
    const split& s = below[0];
    in_place = insert_in_place(id, level, i, {s.separator.data(), uint32_t(s.separator.size())}, s.page);
  } else {
    in_place = level == 1 && !(equal && replace) && insert_in_place(id, level, i, key, object);
  }
  if (in_place) return done;
  btree_node n = node(id, level);
  if (level > 1) insert_splits(n, i, below);
  else if (equal && replace) n.items[i].id = object;
  else n.items.insert(n.items.begin() + i, btree_item{key.bytes, key.length, object});
  if (held && !n.fits()) {
    *held = std::move(n);
    return overflow;
  }
  return store(id, n, out, at_end && !(equal && replace)) ? split_up : done;
}

bool dbBtree::insert_in_place(uint32_t id, uint32_t level, uint32_t i, dbKey key, uint32_t value) {
  uint8_t* p = store_.get_page_for_update(id);
  bool fits = insert_into_page(p, type_, level > 1, i, key.bytes, key.length, value);
  store_.seal_page(id, p);
  store_.cache().unpin(p);
  return fits;
}

}  // namespace db
