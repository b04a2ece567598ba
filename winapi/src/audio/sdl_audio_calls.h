// The SDL2 audio functions of the sound output, bound when the first output opens.
#pragma once

#include <SDL.h>

#include "loader/lazy_library.h"

namespace winapi::audio {

#define VELKO_SDL_AUDIO_CALLS(X)                                                                          \
  X(SDL_InitSubSystem) X(SDL_SetHint) X(SDL_OpenAudioDevice) X(SDL_QueueAudio) X(SDL_GetQueuedAudioSize) \
  X(SDL_PauseAudioDevice) X(SDL_ClearQueuedAudio) X(SDL_CloseAudioDevice) X(SDL_AddEventWatch)         \
  X(SDL_DelEventWatch)

VELKO_SDL_AUDIO_CALLS(VELKO_LAZY_POINTER)

// Binds SDL2 and starts its audio once; false when either fails, and no output opens then.
// Without a display and without SDL_AUDIODRIVER, the silent "dummy" driver plays.
bool sdl_audio_started();

}  // namespace winapi::audio
