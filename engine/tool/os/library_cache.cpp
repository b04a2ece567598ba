// The library cache: 32 buckets, created on first use, destroyed at exit with its records
// (the libraries themselves stay loaded).
#include "tool/os/library_cache.h"

namespace tool {

hash_table<string, library_handle>& library_cache() {
  static hash_table<string, library_handle> cache(32);
  return cache;
}

}  // namespace tool
