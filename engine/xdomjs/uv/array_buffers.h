// ArrayBuffers over native blocks, so that what libuv read becomes a script buffer without a
// copy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "quickjs.h"

namespace qjs::uv {

// A new, unshared ArrayBuffer of that length whose storage is the block, which it takes over:
// the block comes from the C library's allocator (malloc or realloc, so that a worker thread
// may fill it whatever becomes of the script runtime meanwhile) and is freed when the buffer is
// collected, or at once when the buffer cannot be made (the exception marker then). Lengths
// past the largest ArrayBuffer are refused so too.
JSValue adopt_array_buffer(JSContext* ctx, uint8_t* bytes, size_t length);

// The block (from malloc) cut to the bytes used when they fill less of it, so that an arrival
// that fills little of a large block keeps only what it needs.
uint8_t* fitted_block(char* block, size_t used, size_t size);

// The largest ArrayBuffer, in bytes.
constexpr size_t largest_array_buffer = 0x7FFFFFFF;

}  // namespace qjs::uv
