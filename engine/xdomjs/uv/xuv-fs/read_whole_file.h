// Reading a whole file into one block, on libuv's worker threads for the promise form of
// "readFile" and on the script thread for its synchronous form. The block becomes the script's
// ArrayBuffer without a copy.
#pragma once

#include <cstddef>
#include <cstdint>

#include "xdomjs/uv/array_buffers.h"

namespace qjs::uv {

// A block grown with the C library's realloc, which a worker thread may fill.
struct byte_buffer {
  byte_buffer() = default;
  byte_buffer(const byte_buffer&) = delete;
  byte_buffer& operator=(const byte_buffer&) = delete;
  ~byte_buffer();
  // Hands the block over (to an ArrayBuffer), leaving the buffer empty.
  uint8_t* release();
  void clear();

  uint8_t* data = nullptr;
  size_t length = 0;
  size_t capacity = 0;
};

// Reads the file into the buffer: 0, or libuv's code. A file that grows past limit bytes (a
// device or a FIFO that never ends) stops the read with UV_EFBIG and the buffer emptied, as
// it could never become one ArrayBuffer; a block that cannot grow gives UV_ENOMEM.
int read_whole_file(byte_buffer& buffer, const char* path, size_t limit = largest_array_buffer);

}  // namespace qjs::uv
