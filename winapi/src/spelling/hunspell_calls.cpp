// Binding Hunspell on the first dictionary.
#include "spelling/hunspell_calls.h"

#include <mutex>

namespace winapi::spelling {

// Binds the library inside call_once, so concurrent first callers wait for a single attempt, and
// its result, a failure included, answers later calls.
bool hunspell_loaded() {
  static std::once_flag once;
  static bool loaded = false;
  std::call_once(once, [] {
    const winapi::loader::lazy_symbol calls[] = {VELKO_HUNSPELL_CALLS(VELKO_LAZY_ENTRY)};
    loaded = winapi::loader::bind_library(VELKO_HUNSPELL_LIBRARY, calls, std::size(calls));
  });
  return loaded;
}

}  // namespace winapi::spelling
