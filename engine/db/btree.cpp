// The index header, reading and writing pages, splitting nodes that overflow and growing the
// root; clearing and dropping whole trees.
#include "db/btree.h"

#include <cstring>

#include "db/index_key.h"

namespace db {

namespace {

constexpr uint32_t header_size = 28;

}  // namespace

dbBtree::dbBtree(dbStore& store, uint32_t index) : store_(store), index_(index) {
  uint8_t h[header_size];
  if (store.read_object(index, h, header_size) < header_size || load32(h) != db_index_header)
    store.raise(db_bad_data, "Object is not an index");
  root_ = load32(h + 8);
  height_ = load32(h + 12);
  uint32_t type = load32(h + 16);
  unique_ = load32(h + 24) != 0;
  if (type > 255 || !is_key_type(uint8_t(type)) || height_ > db_max_height || (root_ == 0) != (height_ == 0))
    store.raise(db_bad_data, "Index header is corrupted");
  type_ = uint8_t(type);
}

uint32_t dbBtree::create(dbStore& store, uint8_t type, bool unique) {
  std::vector<uint8_t> h(header_size, 0);
  store32(h.data(), db_index_header);
  store32(h.data() + 4, header_size);
  store32(h.data() + 16, type);
  store32(h.data() + 24, unique);
  return store.allocate_object(h);
}

void dbBtree::write_header() {
  std::vector<uint8_t> h(header_size, 0);
  store32(h.data(), db_index_header);
  store32(h.data() + 4, header_size);
  store32(h.data() + 8, root_);
  store32(h.data() + 12, height_);
  store32(h.data() + 16, type_);
  store32(h.data() + 24, unique_);
  store_.store_object(index_, h);
}

bool sound_page(dbStore& store, uint32_t id, const uint8_t* page, uint8_t type, bool inner) {
  uint32_t& checked_as = store.cache().checked_as(page);
  if (checked_as == id) return true;
  btree_page view(page, type, inner);
  if (!store.page_sum_holds(id, page) || !view.valid() || !view.in_order()) return false;
  checked_as = id;
  return true;
}

const uint8_t* dbBtree::page(uint32_t id, uint32_t level) {
  const uint8_t* p = store_.get_page(id);
  if (!sound_page(store_, id, p, type_, level > 1)) {
    store_.cache().unpin(p);
    store_.raise(db_bad_data, "B-tree page is corrupted");
  }
  return p;
}

btree_node dbBtree::node(uint32_t id, uint32_t level) {
  btree_node n(type_, level > 1);
  const uint8_t* p = page(id, level);
  n.read(p);
  store_.cache().unpin(p);
  return n;
}

void dbBtree::write_page(uint32_t id, const btree_node& n) {
  uint8_t* p = store_.get_page_for_update(id);
  n.write(p);
  store_.seal_page(id, p);
  store_.cache().unpin(p);
}

// Where an overflowing node is cut: each cut ends a part that goes to a new page. A leaf part
// ends before the cut and its last key is copied up; in an inner page the key at the cut moves
// up and its child becomes the part's last. Fixed-size keys split at the counts of half a page;
// string pages where the two parts are closest in size. Where no two parts both fit (three keys
// of nearly 2040 bytes), the items are packed into as many pages as they need.
// A key past the last of the rightmost page (ascending inserts) cuts the node just before
// itself: the page that goes stays full, and the rightmost starts again from the new key, so
// that trees filled in key order end up full rather than half full.
std::vector<uint32_t> dbBtree::cuts(const btree_node& n, bool appended) const {
  const uint32_t m = uint32_t(n.items.size()), k = key_size(type_);
  auto part_used = [&](uint32_t from, uint32_t to) { return n.used_of(from, to); };
  auto fit = [&](uint32_t c) {
    uint32_t rest = n.inner ? c + 1 : c;
    return part_used(0, c) <= db_page_room && part_used(rest, m) <= db_page_room;
  };
  if (appended && m > (n.inner ? 2u : 1u)) {
    uint32_t c = n.inner ? m - 2 : m - 1;
    if (fit(c)) return {c};
  }
  if (k) {
    uint32_t half = fixed_capacity(k) / 2, c = n.inner ? half - 1 : half;
    if (c < m && fit(c)) return {c};
  } else {
    // the first item always goes to the new page: the old one is left with fewer keys, so
    // that ascending inserts, which split the rightmost pages, grow the tree by halves
    if (uint32_t c = n.even_cut(1); c != UINT32_MAX) return {c};
  }
  std::vector<uint32_t> out;
  for (uint32_t start = 0, i = 0; i < m; ++i) {
    if (part_used(start, i + 1) <= db_page_room) continue;
    out.push_back(i);
    start = n.inner ? i + 1 : i;
  }
  return out;
}

bool dbBtree::store(uint32_t id, btree_node& n, splits& out, bool appended) {
  if (n.fits()) {
    write_page(id, n);
    return false;
  }
  uint32_t start = 0;
  for (uint32_t c : cuts(n, appended)) {
    btree_node part(type_, n.inner);
    part.items.assign(n.items.begin() + start, n.items.begin() + c);
    const btree_item& up = n.inner ? n.items[c] : n.items[c - 1];
    if (n.inner) part.last = up.id;
    // the full part of an ascending split takes no more keys
    uint32_t page_id = store_.allocate_page(appended);
    write_page(page_id, part);
    out.push_back({std::vector<uint8_t>(up.key, up.key + up.length), page_id});
    start = n.inner ? c + 1 : c;
  }
  n.items.erase(n.items.begin(), n.items.begin() + start);
  if (!n.fits()) store_.raise(db_bad_data, "B-tree page overflows");
  write_page(id, n);
  return true;
}

void dbBtree::insert_splits(btree_node& n, uint32_t at, const splits& s) {
  for (uint32_t i = 0; i < s.size(); ++i)
    n.items.insert(n.items.begin() + at + i, btree_item{s[i].separator.data(), uint32_t(s[i].separator.size()), s[i].page});
}

// The root split: a new root above it holds the separators, the old root as its last child.
void dbBtree::grow(splits& s) {
  while (!s.empty()) {
    btree_node root(type_, true);
    insert_splits(root, 0, s);
    root.last = root_;
    uint32_t id = store_.allocate_page();
    splits next;
    store(id, root, next);
    root_ = id;
    ++height_;
    s = std::move(next);
  }
}

void dbBtree::free_tree(uint32_t id, uint32_t level) {
  if (level > 1) {
    btree_node n = node(id, level);
    for (uint32_t i = 0; i <= n.items.size(); ++i) free_tree(n.child(i), level - 1);
  }
  store_.free_page(id);
}

void dbBtree::clear() {
  if (root_) free_tree(root_, height_);
  root_ = height_ = 0;
  write_header();
}

void dbBtree::drop() {
  clear();
  store_.free_object(index_);
}

}  // namespace db
