// Cursor steps: the leaf position moves one entry; past either end of its leaf the path climbs
// to the first level with a further child and descends along first (or last) children again.
// The leaves a cursor reaches are counted: a tree that would show it more leaves than the file
// has pages is damaged (a page listed twice), and the walk ends with code 4.
#include "db/index_cursor.h"

#include <cstring>

#include "db/index_key.h"

namespace db {

namespace {

void set_bound(dbIndexCursor::bound& b, const dbKey* key, bool inclusive) {
  if (!key) return;
  b.present = true;
  b.inclusive = inclusive;
  b.length = key->length;
  memcpy(b.key, key->bytes, key->length);
}

}  // namespace

dbIndexCursor::dbIndexCursor(dbStore& store, uint32_t index, uint8_t type, const dbKey* low, bool low_inclusive,
                             const dbKey* high, bool high_inclusive, bool ascending)
    : dbIndexCursor(store, dbBtree(store, index), type, low, low_inclusive, high, high_inclusive, ascending) {}

dbIndexCursor::dbIndexCursor(dbStore& store, const dbBtree& tree, uint8_t type, const dbKey* low, bool low_inclusive,
                             const dbKey* high, bool high_inclusive, bool ascending)
    : store_(store), direction_(ascending ? 1 : -1), opened_changes_(store.entry_changes()) {
  if ((low || high) && type != tree.type()) store.raise(db_bad_data, "Type of the key doesn't match index type");
  if ((low && low->length > db_max_key_length) || (high && high->length > db_max_key_length))
    store.raise(db_bad_data, "Size of string key is too large");
  set_bound(low_, low, low_inclusive);
  set_bound(high_, high, high_inclusive);
  type_ = tree.type();
  height_ = tree.height();
  if (tree.root()) descend(tree.root());
  if (broken_) lost();
}

void dbIndexCursor::lost() {
  path_.clear();
  broken_ = false;
  if (store_.entry_changes() == opened_changes_) store_.raise(db_bad_data, "B-tree page is corrupted");
}

// A step in the same leaf finds its page without reading the object index again.
const uint8_t* dbIndexCursor::pin(uint32_t id, uint32_t depth) {
  if (id != known_page_ || store_.entry_changes() != known_changes_) {
    known_page_ = 0;
    if (!store_.page_at(id, known_position_)) {
      broken_ = true;
      return nullptr;
    }
    known_page_ = id;
    known_changes_ = store_.entry_changes();
  }
  const uint8_t* p = store_.cache().find(known_position_, false);
  if (sound_page(store_, id, p, type_, depth + 1 < height_)) return p;
  store_.cache().unpin(p);
  broken_ = true;
  return nullptr;
}

bool dbIndexCursor::count_at(uint32_t depth, uint32_t& n) {
  const uint8_t* p = pin(path_[depth].page, depth);
  if (!p) return false;
  n = btree_page(p, type_, depth + 1 < height_).count();
  store_.cache().unpin(p);
  return true;
}

// From the root to the leaf where the walk starts: the first key at or past the low bound, or the
// last key before the high bound.
void dbIndexCursor::descend(uint32_t root) {
  path_.push_back({root, 0});
  const uint8_t* parent = nullptr;
  for (uint32_t depth = 0; depth < height_; ++depth) {
    const uint8_t* p = pin(path_[depth].page, depth);
    bool inner = depth + 1 < height_;
    bool linked = p && (!parent || btree_page(parent, type_, true)
                                       .bounds(uint32_t(path_[depth - 1].position), btree_page(p, type_, inner)));
    if (parent) store_.cache().unpin(parent);
    if (!linked) {
      if (p) store_.cache().unpin(p);
      broken_ = true;
      path_.clear();
      return;
    }
    btree_page view(p, type_, inner);
    const bound& b = direction_ > 0 ? low_ : high_;
    int64_t position = direction_ > 0 ? 0 : view.count();
    if (b.present) position = view.lower_bound(b.key, b.length, direction_ > 0 ? !b.inclusive : b.inclusive);
    if (!inner && direction_ < 0) --position;
    path_[depth].position = position;
    if (inner) path_.push_back({view.id(uint32_t(position)), 0});
    parent = p;
  }
  store_.cache().unpin(parent);
  if (!settle() || !within_bounds()) path_.clear();
}

// Makes the leaf position one of an entry, moving on to the next leaf in the walk's direction
// where it is not; false when there is none.
bool dbIndexCursor::settle() {
  for (;;) {
    uint32_t n;
    if (!count_at(uint32_t(path_.size() - 1), n)) return false;
    if (path_.back().position >= 0 && path_.back().position < n) return true;
    do {
      path_.pop_back();
      if (path_.empty()) return false;
      path_.back().position += direction_;
      if (!count_at(uint32_t(path_.size() - 1), n)) return false;
    } while (path_.back().position < 0 || path_.back().position > n);
    while (path_.size() < height_) {
      uint32_t depth = uint32_t(path_.size() - 1);
      const uint8_t* p = pin(path_[depth].page, depth);
      if (!p) return false;
      btree_page parent(p, type_, true);
      uint32_t position = uint32_t(path_[depth].position), child = parent.id(position);
      const uint8_t* c = pin(child, depth + 1);
      bool linked = c && parent.bounds(position, btree_page(c, type_, depth + 2 < height_));
      if (c) store_.cache().unpin(c);
      store_.cache().unpin(p);
      if (!linked) {
        broken_ = true;
        return false;
      }
      path_.push_back({child, 0});
      bool leaf = path_.size() == height_;
      if (leaf && ++leaves_ > store_.header().root[1 - store_.header().curr].size / db_page_size)
        store_.raise(db_bad_data, "B-tree of index is corrupted");
      if (direction_ < 0) {
        if (!count_at(depth + 1, n)) return false;
        path_.back().position = leaf ? int64_t(n) - 1 : n;
      }
    }
  }
}

// Whether the entry at a position of a leaf has not passed the bound the walk goes towards.
bool dbIndexCursor::within_bound(const btree_page& leaf, uint32_t position) const {
  const bound& b = direction_ > 0 ? high_ : low_;
  if (!b.present) return true;
  int c = leaf.compare(position, b.key, b.length) * direction_;
  return c < 0 || (c == 0 && b.inclusive);
}

bool dbIndexCursor::within_bounds() {
  uint32_t depth = uint32_t(path_.size() - 1);
  const uint8_t* p = pin(path_[depth].page, depth);
  if (!p) return false;
  bool within = within_bound(btree_page(p, type_, false), uint32_t(path_[depth].position));
  store_.cache().unpin(p);
  return within;
}

uint32_t dbIndexCursor::next() {
  if (path_.empty()) return 0;
  uint32_t depth = uint32_t(path_.size() - 1);
  int64_t& position = path_[depth].position;
  const uint8_t* p = depth + 1 == height_ ? pin(path_[depth].page, depth) : nullptr;
  if (!p) {
    broken_ = true;
    lost();
    return 0;
  }
  btree_page leaf(p, type_, false);
  uint32_t n = leaf.count(), id = 0;
  if (position >= 0 && position < n) {
    id = leaf.id(uint32_t(position));
    position += direction_;
  }
  bool stays = position >= 0 && position < n;
  bool within = stays && within_bound(leaf, uint32_t(position));
  store_.cache().unpin(p);
  // the bound is checked in the leaf the position settles in
  if (!id || !(stays ? within : settle() && within_bounds())) path_.clear();
  if (broken_) lost();
  return id;
}

}  // namespace db
