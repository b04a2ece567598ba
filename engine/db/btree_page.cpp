// Reading and writing B-tree pages in both layouts.
#include "db/btree_page.h"

#include <algorithm>
#include <cstring>

#include "db/db_format.h"
#include "db/index_key.h"

namespace db {

namespace {

// Gives access to 4096-byte index pages in two layouts, where a key_size of 0 selects the one for
// variable-length keys. A btree_page reads straight from the caller's bytes without range checks,
// so valid() has to pass before keys are compared or searched. insert_into_page and
// remove_from_leaf change one entry in place and return false when they cannot. The slower path is
// btree_node: read decodes a page into items, the caller edits those, and write packs them into a
// new page.
uint16_t load16(const uint8_t* at) { return uint16_t(at[0] | at[1] << 8); }
void store16(uint8_t* at, uint32_t v) {
  at[0] = uint8_t(v);
  at[1] = uint8_t(v >> 8);
}

// The key bytes of a string page's items.
uint32_t string_key_bytes(const uint8_t* page) {
  uint32_t n = load32(page), bytes = 0;
  // Item i starts at 8 + 8 * i with its id; the length is 4 bytes further on and the offset 6.
  for (uint32_t i = 0; i < n; ++i) bytes += load16(page + 12 + 8 * i);
  return bytes;
}

}  // namespace

// Only the pointer is kept, so the view must not outlive the pin on the page or the buffer behind
// it.
btree_page::btree_page(const uint8_t* page, uint8_t type, bool inner)
    : page_(page), type_(type), key_size_(key_size(type)), inner_(inner) {}

uint32_t btree_page::count() const { return load32(page_); }

bool btree_page::valid() const {
  uint32_t n = count();
  if (key_size_) return n + inner_ <= fixed_capacity(key_size_);
  uint32_t items = n + inner_;
  // Testing n by itself first keeps a huge count from wrapping to a small one in items * 8.
  if (n > db_page_room / 8 || items * 8 > db_page_room) return false;
  uint32_t used = items * 8;
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t* item = page_ + 8 + 8 * i;
    uint32_t length = load16(item + 4), offset = load16(item + 6);
    // Offsets count from byte 8, not from the start of the page.
    if (length > db_max_key_length || 8 + offset + length > 4096) return false;
    used += length;
  }
  return used <= db_page_room;
}

bool btree_page::in_order() const {
  for (uint32_t i = 1; i < count(); ++i)
    if (compare(i - 1, key(i), key_length(i)) > 0) return false;
  return true;
}

bool btree_page::bounds(uint32_t i, const btree_page& child) const {
  uint32_t n = child.count();
  if (!n) return true;
  // Equality passes on both sides: a separator is the greatest key of the child before it, and
  // duplicates may run on into the next child.
  if (i > 0 && child.compare(0, key(i - 1), key_length(i - 1)) < 0) return false;
  return i >= count() || child.compare(n - 1, key(i), key_length(i)) <= 0;
}

const uint8_t* btree_page::key(uint32_t i) const {
  return key_size_ ? page_ + 8 + i * key_size_ : page_ + 8 + load16(page_ + 14 + 8 * i);
}

uint32_t btree_page::key_length(uint32_t i) const { return key_size_ ? key_size_ : load16(page_ + 12 + 8 * i); }

// In an inner page i may equal count(): the last child sits in the slot after the last key's id,
// in either layout.
uint32_t btree_page::id(uint32_t i) const { return key_size_ ? load32(page_ + 4092 - 4 * i) : load32(page_ + 8 + 8 * i); }

int btree_page::compare(uint32_t i, const uint8_t* key, uint32_t length) const {
  return compare_keys(type_, this->key(i), key_length(i), key, length);
}

// Halves the range until it is empty. For keys 3, 5, 5, 8 and a search for 5 the result is 1, or 3
// when exclusive. A key above all others gives count(), which in an inner page is the position of
// the last child.
uint32_t btree_page::lower_bound(const uint8_t* key, uint32_t length, bool exclusive) const {
  uint32_t low = 0, high = count();
  while (low < high) {
    uint32_t mid = (low + high) / 2;
    int c = compare(mid, key, length);
    if (c < 0 || (exclusive && c == 0)) low = mid + 1;
    else high = mid;
  }
  return low;
}

bool insert_into_page(uint8_t* page, uint8_t type, bool inner, uint32_t i, const uint8_t* key, uint32_t length,
                      uint32_t id) {
  // m counts ids, so it includes an inner page's last child, which shifts along with the rest.
  uint32_t n = load32(page), k = key_size(type), m = n + inner;
  if (k) {
    if (m + 1 > fixed_capacity(k)) return false;
    memmove(page + 8 + (i + 1) * k, page + 8 + i * k, (n - i) * k);
    memcpy(page + 8 + i * k, key, k);
    // ids run from the end of the page backwards
    memmove(page + 4092 - 4 * m, page + 4096 - 4 * m, 4 * (m - i));
    store32(page + 4092 - 4 * i, id);
  } else {
    // The 64-bit sum keeps a very large length from wrapping past the room test.
    uint64_t bytes = string_key_bytes(page);
    if ((m + 1) * 8 + bytes + length > db_page_room) return false;
    // The new key goes just below the packed ones whatever i is, so no other key moves and their
    // offsets stay right. With 10 bytes in use and a length of 4 it lands at 4074.
    uint32_t offset = db_page_room - uint32_t(bytes) - length;
    uint8_t* item = page + 8 + 8 * i;
    memmove(item + 8, item, 8 * (m - i));
    store32(item, id);
    store16(item + 4, length);
    store16(item + 6, offset);
    if (length) memcpy(page + 8 + offset, key, length);
    store32(page + 4, uint32_t(bytes) + length);
  }
  store32(page, n + 1);
  return true;
}

bool remove_from_leaf(uint8_t* page, uint8_t type, uint32_t i) {
  uint32_t n = load32(page), k = key_size(type);
  if (k) {
    memmove(page + 8 + i * k, page + 8 + (i + 1) * k, (n - 1 - i) * k);
    memset(page + 8 + (n - 1) * k, 0, k);
    // Ids after i sit at lower addresses, so closing the gap moves them up by 4 bytes.
    memmove(page + 4100 - 4 * n, page + 4096 - 4 * n, 4 * (n - 1 - i));
    memset(page + 4096 - 4 * n, 0, 4);
  } else {
    uint32_t bytes = string_key_bytes(page), start = db_page_room - bytes;
    uint8_t* item = page + 8 + 8 * i;
    uint32_t length = load16(item + 4), offset = load16(item + 6);
    // Nothing has been written yet, so the caller still has the whole page to rebuild from.
    if (bytes > db_page_room || offset < start || offset + length > db_page_room) return false;
    // the keys packed below the one that goes move up over it
    memmove(page + 8 + start + length, page + 8 + start, offset - start);
    memset(page + 8 + start, 0, length);
    memmove(item, item + 8, 8 * (n - 1 - i));
    memset(page + 8 + 8 * (n - 1), 0, 8);
    for (uint32_t j = 0; j + 1 < n; ++j) {
      uint8_t* other = page + 8 + 8 * j;
      // Only keys stored below the removed one moved. With 30 bytes in use, start is 4058;
      // removing 5 bytes at 4070 shifts the 12 bytes from 4058 to 4063, and offsets under 4070
      // grow by 5.
      if (load16(other + 6) < offset) store16(other + 6, load16(other + 6) + length);
    }
    store32(page + 4, bytes - length);
  }
  store32(page, n - 1);
  return true;
}

uint32_t page_used(const uint8_t* page, uint8_t type, bool inner) {
  uint32_t ids = load32(page) + inner, k = key_size(type);
  return k ? ids * (k + 4) : ids * 8 + string_key_bytes(page);
}

void btree_node::read(const uint8_t* page) {
  // The items point into this heap copy, so the caller can unpin the page at once, and moving the
  // node leaves them valid. Reading again overwrites the bytes that earlier items point to.
  if (!copy_) copy_ = std::make_unique<std::array<uint8_t, 4096>>();
  memcpy(copy_->data(), page, 4096);
  btree_page view(copy_->data(), type, inner);
  uint32_t n = view.count();
  items.resize(n);
  for (uint32_t i = 0; i < n; ++i) items[i] = {view.key(i), view.key_length(i), view.id(i)};
  last = inner ? view.id(n) : 0;
}

uint32_t btree_node::used_of(uint32_t from, uint32_t to) const {
  uint32_t k = key_size(type);
  // An inner part also pays for its own last child: two string keys of 10 and 20 bytes use 3 * 8 +
  // 30 = 54.
  uint32_t ids = to - from + inner;
  if (k) return ids * (k + 4);
  uint32_t bytes = ids * 8;
  for (uint32_t i = from; i < to; ++i) bytes += items[i].length;
  return bytes;
}

// Meant for string keys, as each step adds length + 8. Leaf keys of 10, 20 and 30 bytes cost 18,
// 28 and 38: cut 1 gives 18 against 66, cut 2 gives 46 against 38, so 2 is returned. On a tie the
// earlier cut stays.
uint32_t btree_node::even_cut(uint32_t first) const {
  const uint32_t m = uint32_t(items.size());
  uint32_t total = used(), best = UINT32_MAX, best_difference = UINT32_MAX;
  for (uint32_t c = first, before = used_of(0, std::min(first, m)); c < m; before += items[c].length + 8, ++c) {
    // an inner page's key at the cut goes up, its child staying as the first part's last
    uint32_t after = total - before - (inner ? items[c].length : 0);
    if (before > db_page_room || after > db_page_room) continue;
    uint32_t difference = before > after ? before - after : after - before;
    if (difference < best_difference) best = c, best_difference = difference;
  }
  return best;
}

// The node must fit before this is called, since no size is checked here; unused bytes come out as
// zero.
void btree_node::write(uint8_t* page) const {
  // the items may point into the page itself: build the new page aside
  std::array<uint8_t, 4096> out{};
  uint32_t n = uint32_t(items.size()), k = key_size(type);
  store32(out.data(), n);
  if (k) {
    for (uint32_t i = 0; i < n; ++i) {
      memcpy(out.data() + 8 + i * k, items[i].key, k);
      store32(out.data() + 4092 - 4 * i, items[i].id);
    }
    if (inner) store32(out.data() + 4092 - 4 * n, last);
  } else {
    uint32_t bytes = 0;
    for (uint32_t i = 0; i < n; ++i) {
      bytes += items[i].length;
      uint8_t* item = out.data() + 8 + 8 * i;
      store32(item, items[i].id);
      store16(item + 4, items[i].length);
      // Keys fill the room from its end downwards in item order: lengths 10 and 20 get offsets
      // 4078 and 4058.
      store16(item + 6, db_page_room - bytes);
      if (items[i].length) memcpy(out.data() + 8 + db_page_room - bytes, items[i].key, items[i].length);
    }
    if (inner) store32(out.data() + 8 + 8 * n, last);
    store32(out.data() + 4, bytes);
  }
  memcpy(page, out.data(), 4096);
}

}  // namespace db
