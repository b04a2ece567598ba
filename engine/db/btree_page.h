// B-tree pages. A page in place (btree_page) answers searches without copying; a page in memory
// (btree_node) is what changes are made on: its items point into a copy of the page or into keys
// the caller keeps, and it is written back whole, repacked.
//
// Fixed-size keys: the count, a reserved word, the keys packed from byte 8 and the ids from the
// end of the page backwards. Strings and binaries: the count, the key bytes in use, then items of
// (id, key length, key offset), with the key bytes packed against the end of the page. A leaf has
// one id per key; an inner page one child more, the last child after the keys. In checked files
// the word at offset 4 holds the page's checksum instead, in both layouts: the key bytes in use
// are always counted from the items.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace db {

constexpr uint32_t db_page_room = 4088;  // page bytes for keys and ids or items

struct btree_item {
  const uint8_t* key;
  uint32_t length;
  uint32_t id;
};

class btree_page {
 public:
  btree_page(const uint8_t* page, uint8_t type, bool inner);
  // Whether what the page says of itself keeps every read inside it.
  bool valid() const;
  // Whether the keys of a valid page ascend (equal keys next to each other allowed).
  bool in_order() const;
  // Whether the keys of a valid child page, the one at position i of this inner page, lie
  // between the separators around it.
  bool bounds(uint32_t i, const btree_page& child) const;
  uint32_t count() const;  // keys
  const uint8_t* key(uint32_t i) const;
  uint32_t key_length(uint32_t i) const;
  // Ids: objects in a leaf, children in an inner page (count() + 1 of them).
  uint32_t id(uint32_t i) const;
  // The first position whose key is not less than the key (exclusive: greater than it).
  uint32_t lower_bound(const uint8_t* key, uint32_t length, bool exclusive) const;
  int compare(uint32_t i, const uint8_t* key, uint32_t length) const;

 private:
  const uint8_t* page_;
  uint8_t type_;
  uint32_t key_size_;
  bool inner_;
};

struct btree_node {
  btree_node(uint8_t type, bool inner) : type(type), inner(inner) {}
  // Decodes a page (which must be valid) from a copy of its bytes.
  void read(const uint8_t* page);
  void write(uint8_t* page) const;
  // Bytes the page would use of its 4088; over that it does not fit.
  uint32_t used() const { return used_of(0, uint32_t(items.size())); }
  uint32_t used_of(uint32_t from, uint32_t to) const;
  bool fits() const { return used() <= db_page_room; }
  // The cut from `first` on that parts the items of string keys into two pages closest in size (a leaf's part
  // ends before it; in an inner page the item at the cut goes up), or UINT32_MAX when no cut
  // leaves both parts fitting.
  uint32_t even_cut(uint32_t first) const;
  uint32_t child(uint32_t i) const { return i < items.size() ? items[i].id : last; }
  void set_child(uint32_t i, uint32_t id) { (i < items.size() ? items[i].id : last) = id; }

  uint8_t type;
  bool inner;
  std::vector<btree_item> items;
  uint32_t last = 0;  // an inner page's rightmost child

 private:
  std::unique_ptr<std::array<uint8_t, 4096>> copy_;
};

// Puts a key and its id (an object, or in an inner page the child before the key's) at position
// i of a valid page, shifting what follows; false, the page unchanged, when it has no room.
bool insert_into_page(uint8_t* page, uint8_t type, bool inner, uint32_t i, const uint8_t* key, uint32_t length,
                      uint32_t id);
// Takes the key and id at position i out of a valid leaf, moving what follows up and zeroing
// what is freed; false, the page unchanged, when its string keys are not packed against its
// end (only a damaged page), where a rewrite from its items is the way.
bool remove_from_leaf(uint8_t* page, uint8_t type, uint32_t i);
// Bytes of its 4088 that a valid page uses.
uint32_t page_used(const uint8_t* page, uint8_t type, bool inner);

// The most keys a page of fixed-size keys holds: 511, 817 or 340 ids.
inline uint32_t fixed_capacity(uint32_t key_size) { return db_page_room / (key_size + 4); }

}  // namespace db
