// A compiled CSS script program: the code bytes, the pool of constant values and the name of
// the source for error records. Programs of media queries also cache their last result.
#pragma once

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

  array<uint8_t> code;
  string source_name;

  // Media-query evaluation: the result of the last run and the variables version it was
  // computed for (-1 before the first run); its result also needs the next program's.
  bool cached_result = false;
  int64_t media_version = -1;
  handle<conduit> next;

private:
  pool<value, constant_traits> constants_;
};

}  // namespace tool::eval
