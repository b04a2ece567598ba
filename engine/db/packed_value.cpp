// Packing and unpacking of single values. Lengths read from a record are checked against the
// record's end before anything is read past the first byte.
#include "db/packed_value.h"

#include <cstring>

#include "db/db_format.h"

namespace db {

uint32_t scalar_size(uint8_t type) {
  switch (type) {
    case db_object_ref:
    case db_array_ref:
    case db_index_ref:
    case db_int32: return 4;
    case db_boolean: return 1;
    case db_date:
    case db_double:
    case db_int64: return 8;
    default: return 0;
  }
}

namespace {

bool has_length(uint8_t type) { return type == db_string || type == db_binary || type == db_array || type == db_map; }

}  // namespace

void pack_value(std::vector<uint8_t>& out, uint8_t type, const void* value, uint32_t length) {
  // For scalars the length argument is ignored; the type alone decides how many bytes are read
  // from value.
  if (!has_length(type)) {
    uint32_t n = scalar_size(type);
    out.push_back(type);
    const auto* bytes = static_cast<const uint8_t*>(value);
    out.insert(out.end(), bytes, bytes + n);
    return;
  }
  // Zero high bits announce the 32-bit form, so length 0 must take it as well. A string of 5 bytes
  // starts with 0x57; one of 0 or 16 bytes starts with 0x07 and four length bytes.
  if (length >= 1 && length <= 15) {
    out.push_back(uint8_t(length << 4 | type));
  } else {
    out.push_back(type);
    uint8_t n[4];
    store32(n, length);
    out.insert(out.end(), n, n + 4);
  }
  if (type == db_string || type == db_binary) {
    const auto* bytes = static_cast<const uint8_t*>(value);
    if (length) out.insert(out.end(), bytes, bytes + length);
  }
}

// For strings and binaries v.bytes points into the input, so that buffer must outlive v. After a
// null return v may be partly filled.
const uint8_t* unpack_value(const uint8_t* at, const uint8_t* end, dbValue& v) {
  if (at >= end) return nullptr;
  v = dbValue{};
  uint8_t first = *at++;
  v.type = first & 15;
  if (!has_length(v.type)) {
    uint32_t n = scalar_size(v.type);
    // Comparing the bytes left avoids forming a pointer beyond the buffer.
    if (uint64_t(end - at) < n) return nullptr;
    memcpy(v.payload, at, n);
    // Eight-byte values leave number at 0 and are read from payload.
    if (n == 4) v.number = load32(at);
    if (n == 1) v.number = *at;
    return at + n;
  }
  if (first >> 4) {
    v.number = first >> 4;
  } else {
    if (end - at < 4) return nullptr;
    v.number = load32(at);
    at += 4;
  }
  // The count says nothing about the bytes left; each element is checked when it is unpacked in
  // turn.
  if (v.type == db_array || v.type == db_map) return at;
  if (uint64_t(end - at) < v.number) return nullptr;
  v.bytes = at;
  return at + v.number;
}

}  // namespace db
