// Binding libtiff on the first TIFF image.
#include "wic/tiff_calls.h"

#include <mutex>

namespace wic {

bool tiff_loaded() {
  static std::once_flag once;
  static bool loaded = false;
  std::call_once(once, [] {
    const winapi::loader::lazy_symbol calls[] = {VELKO_TIFF_CALLS(VELKO_LAZY_ENTRY)};
    loaded = winapi::loader::bind_library(VELKO_TIFF_LIBRARY, calls, std::size(calls));
  });
  return loaded;
}

}  // namespace wic
