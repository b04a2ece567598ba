// Binding the accessibility toolkit and its bridge when the bridge starts.
#include "atspi/atk_calls.h"

#include <mutex>

namespace winapi::atspi {

// Expands each call list into a table of symbols and binds them library by library on the first
// call, keeping the result for later calls, which must be true before the bound pointers are used.
bool atk_loaded() {
  static std::once_flag once;
  static bool loaded = false;
  std::call_once(once, [] {
    const winapi::loader::lazy_symbol glib[] = {VELKO_GLIB_CALLS(VELKO_LAZY_ENTRY)};
    const winapi::loader::lazy_symbol gobject[] = {VELKO_GOBJECT_CALLS(VELKO_LAZY_ENTRY)};
    const winapi::loader::lazy_symbol atk[] = {VELKO_ATK_CALLS(VELKO_LAZY_ENTRY)};
    const winapi::loader::lazy_symbol bridge[] = {VELKO_ATK_BRIDGE_CALLS(VELKO_LAZY_ENTRY)};
    // The chain stops at the first library that fails, leaving the later ones untried. The failure
    // is final, since call_once does not run the block again.
    loaded = winapi::loader::bind_library(VELKO_GLIB_LIBRARY, glib, std::size(glib)) &&
             winapi::loader::bind_library(VELKO_GOBJECT_LIBRARY, gobject, std::size(gobject)) &&
             winapi::loader::bind_library(VELKO_ATK_LIBRARY, atk, std::size(atk)) &&
             winapi::loader::bind_library(VELKO_ATK_BRIDGE_LIBRARY, bridge, std::size(bridge));
  });
  return loaded;
}

}  // namespace winapi::atspi
