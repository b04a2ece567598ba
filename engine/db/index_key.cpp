// Key order by type. Doubles follow IEEE 754 order; NaNs, which have none, go by their bits
// after every number so that the order stays total.
#include "db/index_key.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "db/packed_value.h"

namespace db {

namespace {

// Copying through memcpy lets a key be read at any address, with no need for it to be aligned for
// T.
template <typename T>
T read_as(const uint8_t* at) {
  T v;
  memcpy(&v, at, sizeof v);
  return v;
}

template <typename T>
int order(T a, T b) {
  // Comparing instead of subtracting cannot overflow, as INT32_MIN - 1 would.
  return a < b ? -1 : b < a ? 1 : 0;
}

int order_doubles(double a, double b) {
  bool a_nan = std::isnan(a), b_nan = std::isnan(b);
  // Zeros of either sign are equal here although their bits differ.
  if (!a_nan && !b_nan) return order(a, b);
  if (a_nan != b_nan) return a_nan ? 1 : -1;
  // Two NaNs tie only when their bits are identical, so compare_keys can still tell them apart.
  uint64_t x, y;
  memcpy(&x, &a, 8);
  memcpy(&y, &b, 8);
  return order(x, y);
}

}  // namespace

uint32_t key_size(uint8_t type) { return scalar_size(type); }

bool is_key_type(uint8_t type) { return key_size(type) || is_variable_key(type); }

int compare_keys(uint8_t type, const uint8_t* a, uint32_t a_length, const uint8_t* b, uint32_t b_length) {
  switch (type) {
    case db_object_ref:
    case db_array_ref:
    case db_index_ref: return order(read_as<uint32_t>(a), read_as<uint32_t>(b));
    case db_boolean: return order(*a, *b);
    case db_int32: return order(read_as<int32_t>(a), read_as<int32_t>(b));
    case db_date:
    case db_int64: return order(read_as<int64_t>(a), read_as<int64_t>(b));
    case db_double: return order_doubles(read_as<double>(a), read_as<double>(b));
    default: {
      uint32_t common = std::min(a_length, b_length);
      // The result is reduced to -1 or 1 because memcmp promises only a sign, and
      // dbIndexCursor::within_bound multiplies it by the direction.
      int c = common ? memcmp(a, b, common) : 0;
      // "ab" against "abc" ties over 2 common bytes, then order(2, 3) gives -1.
      return c ? (c < 0 ? -1 : 1) : order(a_length, b_length);
    }
  }
}

}  // namespace db
