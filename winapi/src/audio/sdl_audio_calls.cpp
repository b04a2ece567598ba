// Binding SDL2 and starting its audio on the first output.
#include "audio/sdl_audio_calls.h"

#include <cstdlib>
#include <mutex>

#include "display/displays.h"

namespace winapi::audio {

bool sdl_audio_started() {
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] {
    const loader::lazy_symbol calls[] = {VELKO_SDL_AUDIO_CALLS(VELKO_LAZY_ENTRY)};
    if (!loader::bind_library(VELKO_SDL_LIBRARY, calls, std::size(calls))) return;
    // A headless run has nobody to hear it, and no sound server to wait for.
    if (!std::getenv("SDL_AUDIODRIVER") && &display::current_display() == &display::null_display())
      SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  });
  return started;
}

}  // namespace winapi::audio
