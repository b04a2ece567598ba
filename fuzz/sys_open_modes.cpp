// Fuzzes the open mode text of "@sys" ("r", "w+", "ax" ...): every text gives one access mode
// and only the flags its letters ask for, in whatever order and among whatever else.
#include <uv.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "xdomjs/uv/xuv-fs/open_flags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  int flags = qjs::uv::open_flags(text, size);
  bool read = false, write = false, create = false, truncate = false, append = false, exclusive = false;
  for (size_t i = 0; i < size; ++i) {
    char c = text[i];
    read |= c == 'r' || c == '+';
    write |= c == 'w' || c == 'a' || c == '+';
    create |= c == 'w' || c == 'a';
    truncate |= c == 'w';
    append |= c == 'a';
    exclusive |= c == 'x';
  }
  int access = read && write ? UV_FS_O_RDWR : write ? UV_FS_O_WRONLY : UV_FS_O_RDONLY;
  int expected = access | (create ? UV_FS_O_CREAT : 0) | (truncate ? UV_FS_O_TRUNC : 0) | (append ? UV_FS_O_APPEND : 0) |
                 (exclusive ? UV_FS_O_EXCL : 0);
  if (flags != expected) std::abort();
  return 0;
}
