// Binding SDL2 on the sdl display's first start.
#include "display/sdl_calls.h"

#include <mutex>

namespace winapi::display {

bool sdl_loaded() {
  static std::once_flag once;
  static bool loaded = false;
  std::call_once(once, [] {
    const loader::lazy_symbol calls[] = {VELKO_SDL_CALLS(VELKO_LAZY_ENTRY)};
    loaded = loader::bind_library(VELKO_SDL_LIBRARY, calls, std::size(calls));
  });
  return loaded;
}

}  // namespace winapi::display
