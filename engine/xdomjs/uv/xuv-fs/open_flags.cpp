/*
 * Gathers the letters in any order, then picks one access mode from the read and write marks: "a+"
 * gives read-write with create and append, and an empty text gives read-only.
 */
#include "xdomjs/uv/xuv-fs/open_flags.h"

#include <uv.h>

namespace qjs::uv {

int open_flags(const char* text, size_t length) {
  bool read = false, write = false;
  int added = 0;
  for (size_t i = 0; i < length; ++i) {
    switch (text[i]) {
      case 'r': read = true; break;
      case 'w': write = true; added |= UV_FS_O_CREAT | UV_FS_O_TRUNC; break;
      case 'a': write = true; added |= UV_FS_O_CREAT | UV_FS_O_APPEND; break;
      case '+': read = write = true; break;
      case 'x': added |= UV_FS_O_EXCL; break;
      default: break;
    }
  }
  int access = read && write ? UV_FS_O_RDWR : write ? UV_FS_O_WRONLY : UV_FS_O_RDONLY;
  return access | added;
}

}  // namespace qjs::uv
