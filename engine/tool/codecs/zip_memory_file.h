// The in-memory "file" that minizip reads zip archives from and writes them to, through its
// I/O callback table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tool/containers/array.h"

struct zlib_filefunc_def_s;

namespace tool {

struct zip_memory_file {
  array<uint8_t> data;
  size_t position = 0;

  // Points minizip's I/O table at this file. Reads stop at the end; writes overwrite at the
  // position and extend the data past its end (minizip seeks back to patch local headers).
  void fill_table(zlib_filefunc_def_s& table);
};

}  // namespace tool
