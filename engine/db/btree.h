// B+-tree indexes: a 28-byte index header (class id 2: root page, height, key type, unique flag)
// owning a tree of page objects. Leaves hold (key, object id) entries in key order; an inner
// page holds, for each child but the last, the greatest key of that child. Pages change by copy
// on write like every object, so an index is part of the transaction.
//
// Everything read from the file is checked before use: the header, each page's counts and key
// places, page ids, and a height of at most db_max_height; damage is reported with code 4.
#pragma once

#include <cstdint>
#include <vector>

#include "db/btree_page.h"
#include "db/store.h"

namespace db {

constexpr uint32_t db_max_height = 64;

// A key in memory: its bytes (a fixed-size key's own, or up to 2040 of a string or binary).
struct dbKey {
  const uint8_t* bytes;
  uint32_t length;
};

// Whether a pinned page read as B-tree page id holds what was written there: its checksum in
// checked files, its counts and key places, its keys in order. Checked once per read from the
// file: the cache keeps the id a page was found sound as.
bool sound_page(dbStore& store, uint32_t id, const uint8_t* page, uint8_t type, bool inner);

class dbBtree {
 public:
  // Reads the header of index; raises code 4 when it is none.
  dbBtree(dbStore& store, uint32_t index);

  static uint32_t create(dbStore& store, uint8_t type, bool unique);

  uint8_t type() const { return type_; }
  bool unique() const { return unique_; }
  uint32_t root() const { return root_; }
  uint32_t height() const { return height_; }

  // False for a duplicate in a unique index (without replace).
  bool insert(dbKey key, uint32_t object, bool replace);
  // False when no such entry; object 0 removes any entry of the key.
  bool remove(dbKey key, uint32_t object);
  // Frees every page; the index becomes empty.
  void clear();
  // Clears, then frees the header and its id.
  void drop();

  // A valid page of the tree at a level (1 for leaves), pinned; the caller unpins it.
  const uint8_t* page(uint32_t id, uint32_t level);

 private:
  struct split {
    std::vector<uint8_t> separator;
    uint32_t page;
  };
  using splits = std::vector<split>;
  enum result { done = 0, split_up = 1, underfull = 2, duplicate = 3, not_found = 4, overflow = 5 };

  btree_node node(uint32_t id, uint32_t level);
  // Writes a node to its page, splitting it into new pages (listed in out, in key order, each
  // going before the page) when it does not fit. appended: the node's last item is new and the
  // page is the rightmost of its level.
  bool store(uint32_t id, btree_node& n, splits& out, bool appended = false);
  void write_page(uint32_t id, const btree_node& n);
  std::vector<uint32_t> cuts(const btree_node& n, bool appended) const;
  void insert_splits(btree_node& n, uint32_t at, const splits& s);
  void grow(splits& s);
  result insert_into(uint32_t id, dbKey key, uint32_t level, uint32_t object, bool replace, bool rightmost, splits& out,
                     btree_node* held = nullptr);
  bool insert_in_place(uint32_t id, uint32_t level, uint32_t i, dbKey key, uint32_t value);
  bool take_from_leaf(uint32_t id, uint32_t i);
  result remove_from(uint32_t id, dbKey key, uint32_t level, uint32_t object, splits& out);
  result rebalance(uint32_t id, btree_node& parent, uint32_t j, uint32_t level, splits& out);
  // An overflowing leaf, the child at position at of a parent, shared out with a neighbour into
  // the two pages when their keys fit; the new separator's bytes go to separator.
  bool share_with_neighbour(btree_node& parent, uint32_t at, const btree_node& page, std::vector<uint8_t>& separator);
  bool short_of_keys(const btree_node& n) const { return short_of_keys(uint32_t(n.items.size()), n.used(), n.inner); }
  bool short_of_keys(uint32_t count, uint32_t used, bool inner) const;
  void shrink();
  void free_tree(uint32_t id, uint32_t level);
  void write_header();

  dbStore& store_;
  uint32_t index_;
  uint32_t root_, height_;
  uint8_t type_;
  bool unique_;
};

}  // namespace db
