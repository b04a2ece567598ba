// Keys of B-tree indexes: their sizes and their order by key type. Ids, booleans, integers,
// dates and doubles are fixed-size keys; strings and binaries are 0 to 2040 bytes compared as
// unsigned bytes, the shorter key first on a tie.
#pragma once

#include <cstdint>

namespace db {

constexpr uint32_t db_max_key_length = 2040;

// Bytes of a fixed-size key of this type; 0 for strings and binaries, and for types that no
// index has.
uint32_t key_size(uint8_t type);
bool is_key_type(uint8_t type);
inline bool is_variable_key(uint8_t type) { return type == 7 || type == 11; }

// Below zero, zero or above zero as a orders before, with or after b.
int compare_keys(uint8_t type, const uint8_t* a, uint32_t a_length, const uint8_t* b, uint32_t b_length);

}  // namespace db
