// Packed values, the encoding of object bodies and of array and map contents: a first byte with
// the type code in its low 4 bits and, for strings, binaries, arrays and maps, a short length or
// count of 1 to 15 in its high bits (else a 32-bit one follows), then the payload.
#pragma once

#include <cstdint>
#include <vector>

namespace db {

enum dbValueType : uint8_t {
  db_object_ref = 0,
  db_array_ref = 1,
  db_index_ref = 2,
  db_boolean = 3,
  db_int32 = 4,
  db_date = 5,
  db_double = 6,
  db_string = 7,
  db_array = 8,
  db_map = 9,
  db_int64 = 10,
  db_binary = 11,
};

// One decoded value. number: the 32-bit payload, or the length of a string or binary, or the
// count of an array or map (whose elements follow as further values).
struct dbValue {
  uint8_t type = 0;
  uint32_t number = 0;
  uint8_t payload[8] = {};
  const uint8_t* bytes = nullptr;
};

// Appends one value: scalars from value (4, 1 or 8 bytes by type), strings and binaries as
// length bytes at value, arrays and maps as the header of length entries.
void pack_value(std::vector<uint8_t>& out, uint8_t type, const void* value, uint32_t length);

// Decodes the value at `at`; the position after it (after the header for arrays and maps), or
// null when it runs past end.
const uint8_t* unpack_value(const uint8_t* at, const uint8_t* end, dbValue& v);

// Bytes of the payload of a scalar type (ids, booleans, numbers, dates); 0 for the others.
uint32_t scalar_size(uint8_t type);

// Whether a value of this type refers to another object by id.
inline bool is_reference(uint8_t type) { return type <= db_index_ref; }

}  // namespace db
