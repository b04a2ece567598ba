// What the value entries can make: arrays whose count a host can read back and whose items the
// machine can hold, and stable bytes of script objects.
#pragma once

#include <cstddef>

#include "tool/containers/array.h"
#include "tool/value/value.h"

namespace engine_api {

// An array of n undefined items in out; false, out unchanged, when n items cannot be counted in
// 32 bits or allocated (larger than the machine's memory, or refused by the allocator).
bool make_undefined_array(size_t n, tool::value& out);
// Room for one more item at the end of an array value; false when it cannot be had.
bool room_for_one_more(const tool::value& array);

// The bytes of a script object that exposes a byte buffer, kept by the calling thread until
// it next asks for an object's bytes; null for any other object.
const tool::array<uint8_t>* object_bytes(const tool::value& object);

}  // namespace engine_api
