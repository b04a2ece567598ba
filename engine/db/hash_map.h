// dbHashMap: a small map from byte keys to 64-bit values, 1013 buckets of singly linked entries.
// It does not own the keys: they must outlive their entries. The store keeps its class records
// in two of these (by id and by descriptor), the script module its objects by id.
#pragma once

#include <cstdint>
#include <memory>

namespace db {

class dbHashMap {
 public:
  dbHashMap();
  ~dbHashMap() { destroy(); }
  dbHashMap(const dbHashMap&) = delete;
  dbHashMap& operator=(const dbHashMap&) = delete;

  // Replaces the value of an equal key, or adds an entry at the head of its bucket.
  void put(const void* key, uint32_t length, uint64_t value);
  // The value of an equal key, or 0.
  uint64_t get(const void* key, uint32_t length) const;
  // Removes the entry whose key is the 4 bytes of id; its value, or 0.
  uint64_t remove_id(uint32_t id);
  void destroy();

  static uint32_t hash(const void* key, uint32_t length);

 private:
  static constexpr uint32_t bucket_count = 1013;
  struct entry {
    entry* next;
    const uint8_t* key;
    uint32_t length;
    uint32_t hash;
    uint64_t value;
  };
  entry* find(const void* key, uint32_t length, uint32_t h) const;

  std::unique_ptr<entry*[]> buckets_;
};

}  // namespace db
