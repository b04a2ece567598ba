// Checksums of the records and B-tree pages of files that carry them: 32 bits over the bytes,
// seeded with the object's id, so that an index entry sent to another object's place fails too.
// Four lanes of 64-bit words are multiplied and rotated, as fast hashes do, so that checking a
// page read from the file costs little beside reading it. The sum is never 0, so that a page or
// record of zeros never passes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace db {

class dbChecksum {
 public:
  explicit dbChecksum(uint32_t seed);
  void add(const void* bytes, size_t n);
  uint32_t value() const;

 private:
  void block(const uint8_t* at);

  uint64_t lanes_[4];
  uint8_t pending_[32];
  uint32_t pending_n_ = 0;
  uint64_t total_ = 0;
};

// Of a page object, leaving out the word at offset 4 where its sum is kept.
uint32_t page_checksum(uint32_t id, const uint8_t* page);

// Of a record: its class id, its size and its body.
uint32_t record_checksum(uint32_t id, const uint8_t* record, uint32_t size);

}  // namespace db
