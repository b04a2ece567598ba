// Binding HarfBuzz on the first factory or system collection.
#include "dwrite/harfbuzz_calls.h"

#include <mutex>

namespace winapi::dwrite {

bool harfbuzz_loaded() {
  static std::once_flag once;
  static bool loaded = false;
  std::call_once(once, [] {
    const winapi::loader::lazy_symbol calls[] = {VELKO_HARFBUZZ_CALLS(VELKO_LAZY_ENTRY)};
    loaded = winapi::loader::bind_library(VELKO_HARFBUZZ_LIBRARY, calls, std::size(calls));
  });
  return loaded;
}

}  // namespace winapi::dwrite
