// The SDL2 functions of the sdl display, bound when that display first starts: a process on
// the null display never loads SDL2 and the audio, Wayland and X libraries it pulls in.
#pragma once

#include <SDL.h>
#include <SDL_shape.h>

#include "loader/lazy_library.h"

namespace winapi::display {

#define VELKO_SDL_CALLS(X)                                                                                     \
  X(SDL_InitSubSystem) X(SDL_RegisterEvents) X(SDL_PushEvent) X(SDL_WaitEvent) X(SDL_CreateWindow)            \
  X(SDL_DestroyWindow) X(SDL_GetWindowID) X(SDL_ShowWindow) X(SDL_HideWindow) X(SDL_SetWindowTitle)           \
  X(SDL_SetWindowSize) X(SDL_SetWindowPosition) X(SDL_GetWindowSurface) X(SDL_UpdateWindowSurface)            \
  X(SDL_CreateRGBSurfaceWithFormatFrom) X(SDL_FreeSurface) X(SDL_SetSurfaceBlendMode) X(SDL_UpperBlit)         \
  X(SDL_GetGlobalMouseState) X(SDL_CreateColorCursor) X(SDL_FreeCursor) X(SDL_SetCursor) X(SDL_ShowCursor)     \
  X(SDL_GetCurrentVideoDriver) X(SDL_CreateShapedWindow) X(SDL_SetWindowShape) X(SDL_IsShapedWindow)             \
  X(SDL_ConvertSurfaceFormat) X(SDL_HasClipboardText) X(SDL_GetClipboardText) X(SDL_SetClipboardText) X(SDL_free) \
  X(SDL_strdup) X(SDL_GetTouchDeviceType) X(SDL_SetTextInputRect) X(SDL_GetNumVideoDisplays) X(SDL_GetDisplayBounds) \
  X(SDL_GetDisplayUsableBounds)

VELKO_SDL_CALLS(VELKO_LAZY_POINTER)

// Binds SDL2 once; false when it cannot be loaded, and the display then fails to start.
bool sdl_loaded();

}  // namespace winapi::display
