// The on-disk layout: units, the header page with its two root records, index entry bits and
// record headers. Integers are little-endian, which the structures below rely on.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace db {

static_assert(std::endian::native == std::endian::little, "the layout is read in place");

constexpr uint32_t db_page_size = 4096;
constexpr uint32_t db_quantum = 32;
constexpr uint32_t db_entries_per_page = db_page_size / 4;
constexpr uint32_t db_first_bitmap_page = 3;
constexpr uint32_t db_last_bitmap_page = 4098;
constexpr uint32_t db_first_object_id = 4099;
constexpr uint32_t db_quanta_per_bitmap_page = db_page_size * 8;
constexpr uint32_t db_bytes_per_bitmap_page = db_quanta_per_bitmap_page * db_quantum;  // 1 MiB

// Index entry bits.
constexpr uint32_t db_page_object = 1;
constexpr uint32_t db_modified = 2;
constexpr uint32_t db_free_entry = 4;
constexpr uint32_t db_flag_bits = 7;

// Values of `initialized`: files whose records and B-tree pages carry checksums say 2, which
// engines that know no checksums refuse rather than write pages without them.
constexpr uint32_t db_initialized = 1;
constexpr uint32_t db_initialized_checked = 2;

// Class ids of records.
constexpr uint32_t db_class_record = 1;
constexpr uint32_t db_index_header = 2;

struct dbRootRecord {
  uint32_t size;
  uint32_t index;
  uint32_t shadow_index;
  uint32_t index_size;
  uint32_t shadow_index_size;
  uint32_t index_used;
  uint32_t free_list;
  uint32_t bitmap_end;
  uint32_t root_object;
  uint32_t class_list;
};

// The checksum sits in bytes the original layout leaves zero; files whose header carries one
// keep a copy of the header in page 1.
struct dbFileHeader {
  uint32_t curr;
  uint32_t dirty;
  uint32_t initialized;
  dbRootRecord root[2];
  uint32_t checksum;
};
static_assert(sizeof(dbRootRecord) == 40 && sizeof(dbFileHeader) == 96);
constexpr uint32_t db_header_bytes = 92;

// FNV-1a over the 92 header bytes, never 0 so that 0 keeps meaning "no copy".
inline uint32_t header_checksum(const dbFileHeader& h) {
  uint32_t sum = 2166136261u;
  const auto* bytes = reinterpret_cast<const uint8_t*>(&h);
  for (uint32_t i = 0; i < db_header_bytes; ++i) sum = (sum ^ bytes[i]) * 16777619u;
  return sum ? sum : 1;
}

inline uint32_t load32(const void* at) {
  uint32_t v;
  memcpy(&v, at, 4);
  return v;
}
inline void store32(void* at, uint32_t v) { memcpy(at, &v, 4); }

inline uint64_t round_up(uint64_t n, uint64_t unit) { return (n + unit - 1) / unit * unit; }

}  // namespace db
