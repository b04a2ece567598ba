// A value record for tests of the function table: starts undefined and is freed with
// value_free when it goes, as a host frees its records.
#pragma once

#include "api/trovex_api.h"
#include "tool/value/value.h"

namespace api_test {

struct value_record : trovex_value {
  value_record() : trovex_value{} {}
  value_record(const value_record&) = delete;
  value_record(value_record&& o) noexcept : trovex_value(o) { o.kind = o.units = 0, o.payload = 0; }
  value_record& operator=(const value_record&) = delete;
  ~value_record() { trovex::get_api()->value_free(this); }
  // The engine's own view of the record.
  tool::value& get() { return *reinterpret_cast<tool::value*>(static_cast<trovex_value*>(this)); }
};

}  // namespace api_test
