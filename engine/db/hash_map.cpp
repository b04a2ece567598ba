// The byte-keyed hash map: the hash folds each byte in as h = h * 4 xor byte.
#include "db/hash_map.h"

#include <cstring>

namespace db {

// Chains entries in a fixed table of buckets that never grows, so lookups slow down as entries are
// added. Keys are kept as pointers and compared by their bytes; destroy drops the table, and the
// next put makes a new one.
dbHashMap::dbHashMap() : buckets_(new entry*[bucket_count]()) {}

uint32_t dbHashMap::hash(const void* key, uint32_t length) {
  const auto* bytes = static_cast<const uint8_t*>(key);
  uint32_t h = 0;
  // Bytes 1, 2 give 1 * 4 xor 2 = 6. A byte is shifted out after 16 more, so longer keys of equal
  // ending share a hash and find must compare the bytes.
  for (uint32_t i = 0; i < length; ++i) h = (h << 2) ^ bytes[i];
  return h;
}

dbHashMap::entry* dbHashMap::find(const void* key, uint32_t length, uint32_t h) const {
  for (entry* e = buckets_[h % bucket_count]; e; e = e->next)
    if (e->hash == h && e->length == length && memcmp(e->key, key, length) == 0) return e;
  return nullptr;
}

void dbHashMap::put(const void* key, uint32_t length, uint64_t value) {
  if (!buckets_) buckets_.reset(new entry*[bucket_count]());
  uint32_t h = hash(key, length);
  if (entry* e = find(key, length, h)) {
    // The entry keeps its first key pointer, so those bytes must stay alive, not the ones passed
    // now.
    e->value = value;
    return;
  }
  entry*& head = buckets_[h % bucket_count];
  head = new entry{head, static_cast<const uint8_t*>(key), length, h, value};
}

uint64_t dbHashMap::get(const void* key, uint32_t length) const {
  if (!buckets_) return 0;
  entry* e = find(key, length, hash(key, length));
  return e ? e->value : 0;
}

uint64_t dbHashMap::remove_id(uint32_t id) {
  if (!buckets_) return 0;
  uint32_t h = hash(&id, 4);
  // link is the pointer that leads to the entry, so the head of a bucket is unlinked like any
  // other.
  for (entry** link = &buckets_[h % bucket_count]; *link; link = &(*link)->next) {
    entry* e = *link;
    if (e->hash != h || e->length != 4 || memcmp(e->key, &id, 4) != 0) continue;
    uint64_t value = e->value;
    *link = e->next;
    delete e;
    return value;
  }
  return 0;
}

void dbHashMap::destroy() {
  if (!buckets_) return;
  for (uint32_t b = 0; b < bucket_count; ++b) {
    for (entry* e = buckets_[b]; e;) {
      entry* next = e->next;
      delete e;
      e = next;
    }
  }
  buckets_.reset();
}

}  // namespace db
