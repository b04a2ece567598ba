// A compiled CSS script program: the code bytes, the pool of constant values and the name of
// the source for error records. Programs of media queries also cache their last result.
#pragma once

#include <atomic>
#include <cstdint>

#include "tool/containers/array.h"
#include "tool/object.h"
#include "tool/containers/pool.h"
#include "tool/text/string.h"
#include "tool/value/value.h"

namespace tool::eval {

// Constants are the same only when type, units and payload all agree: a URL and a plain
// string of the same text keep separate slots.
struct constant_traits {
  static uint32_t hash(const value& v) { return hash_combine(v.hash(), hash_uint32(v.type() * 31 + v.units())); }
  static bool equal(const value& a, const value& b) {
    return a.type() == b.type() && a.units() == b.units() && a.equals(b);
  }
};

class conduit : public object {
public:
  explicit conduit(chars source_name = chars(), conduit* next = nullptr) : source_name(source_name), next(next) {}

  uint32_t add_constant(const value& v);
  value constant(uint32_t index);

  // The program's hash: its code and constants, cached once computed, then the chained
  // program's. Programs are equal when code, constants and chained programs are.
  uint32_t hash() const;
  bool equals(const conduit& other) const;

  array<uint8_t> code;
  string source_name;

  // Media-query evaluation: the last result with the document and its variables version it was
  // computed for, kept in one word so that threads sharing a query (the master sheet's rules)
  // each read a result made for their own document. Its result also needs the next program's.
  // True, with the result, when the cache holds one for this document and version.
  bool cached_result_for(int32_t document_uid, int32_t version, bool& result) const {
    uint64_t word = media_cache_.load(std::memory_order_relaxed);
    result = word & 1;
    return (word >> 1) == media_key(document_uid, version);
  }
  // True, with the result, when the last result cached was this document's, of any version.
  bool cached_result_for(int32_t document_uid, bool& result) const {
    uint64_t word = media_cache_.load(std::memory_order_relaxed);
    result = word & 1;
    return (word >> 32) == uint32_t(document_uid);
  }
  void cache_result(int32_t document_uid, int32_t version, bool result) {
    media_cache_.store(media_key(document_uid, version) << 1 | uint64_t(result), std::memory_order_relaxed);
  }
  handle<conduit> next;

private:
  // Document uids are negative: uid 0 marks a query never evaluated. Versions keep 31 bits.
  static uint64_t media_key(int32_t document_uid, int32_t version) {
    return uint64_t(uint32_t(document_uid)) << 31 | (uint32_t(version) & 0x7FFFFFFFu);
  }

  uint32_t own_hash() const;

  // mutable: compiled programs are shared between threads that only read them, and each lock
  // guards the additions of its own pool.
  mutable pool<value, constant_traits> constants_;
  std::atomic<uint64_t> media_cache_{0};
  mutable std::atomic<uint32_t> hash_{0};
};

}  // namespace tool::eval
