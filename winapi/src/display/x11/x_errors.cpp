// The X error handler of the sdl display and the X windows of its native windows.
#include "display/x11/x_errors.h"

#include <X11/Xlib.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <iterator>
#include <mutex>
#include <utility>

#include "loader/lazy_library.h"

namespace winapi::display {

namespace {

decltype(&::XSetErrorHandler) x_set_error_handler = nullptr;
decltype(&::SDL_GetWindowWMInfo) sdl_window_info = nullptr;

std::mutex x_errors_lock;
std::vector<unsigned long> x_error_resources;

// Runs inside Xlib on the display thread: it may not call Xlib, and does not end the process.
int remember_x_error(Display*, XErrorEvent* error) {
  std::lock_guard<std::mutex> guard(x_errors_lock);
  x_error_resources.push_back(error->resourceid);
  return 0;
}

}  // namespace

bool watch_x_errors() {
  static std::once_flag once;
  static bool watching = false;
  std::call_once(once, [] {
    const loader::lazy_symbol x_calls[] = {{"XSetErrorHandler", reinterpret_cast<void**>(&x_set_error_handler)}};
    const loader::lazy_symbol sdl_calls[] = {{"SDL_GetWindowWMInfo", reinterpret_cast<void**>(&sdl_window_info)}};
    watching = loader::bind_library("libX11.so.6", x_calls, std::size(x_calls)) &&
               loader::bind_library(VELKO_SDL_LIBRARY, sdl_calls, std::size(sdl_calls));
    if (watching) x_set_error_handler(remember_x_error);
  });
  return watching;
}

unsigned long x_window_of(SDL_Window* native) {
  if (!sdl_window_info) return 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!sdl_window_info(native, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

std::vector<unsigned long> take_x_error_resources() {
  std::lock_guard<std::mutex> guard(x_errors_lock);
  return std::exchange(x_error_resources, {});
}

}  // namespace winapi::display
