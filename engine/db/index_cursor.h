// dbIndexCursor: iterates the entries of an index between two optional bounds, ascending or
// descending, holding the page ids and positions of its path from the root. The index may change
// while a cursor is open: each step checks again that the ids name sound B-tree pages, that each
// page's keys lie between the separators its parent has around it, and that the positions lie
// inside them, and the cursor ends when they do not. While no index entry of the store has
// changed since it opened, that is damage: the step raises code 4. Its path grows with the
// tree, however deep.
#pragma once

#include <cstdint>
#include <vector>

#include "db/btree.h"
#include "db/index_key.h"

namespace db {

class dbIndexCursor {
 public:
  struct bound {
    bool present = false;
    bool inclusive = true;
    uint32_t length = 0;
    uint8_t key[db_max_key_length];
  };

  // Raises code 4 when a bound is present and type is not the index's key type.
  dbIndexCursor(dbStore& store, uint32_t index, uint8_t type, const dbKey* low, bool low_inclusive, const dbKey* high,
                bool high_inclusive, bool ascending);
  // On a tree already read.
  dbIndexCursor(dbStore& store, const dbBtree& tree, uint8_t type, const dbKey* low, bool low_inclusive, const dbKey* high,
                bool high_inclusive, bool ascending);

  // The next object id, 0 once exhausted.
  uint32_t next();
  dbStore& store() { return store_; }

 private:
  struct level {
    uint32_t page;
    int64_t position;
  };
  const uint8_t* pin(uint32_t id, uint32_t depth);
  // Ends the walk after a page was found unsound; raises when nothing changed since the opening.
  void lost();
  bool count_at(uint32_t depth, uint32_t& n);
  void descend(uint32_t root);
  bool settle();
  bool within_bound(const btree_page& leaf, uint32_t position) const;
  bool within_bounds();

  dbStore& store_;
  uint8_t type_;
  uint32_t height_;
  bound low_, high_;
  int direction_;
  std::vector<level> path_;  // empty once exhausted
  uint64_t leaves_ = 0;
  // The page last pinned and its position, known while the store's entries have not changed.
  uint32_t known_page_ = 0, known_position_ = 0;
  uint64_t known_changes_ = 0;
  uint64_t opened_changes_;
  bool broken_ = false;  // a page was found unsound
};

}  // namespace db
