// X errors on the connection of the sdl display. Xlib's default handler ends the process, and a
// native window that another X client destroyed makes every later request on it fail. The
// handler installed here only remembers the resources that errors name, so that the display
// thread (whose request failed) can treat their windows as gone. Xlib's headers stay in this
// folder: their macros would clash with the display's other files in a unity batch.
#pragma once

#include <vector>

struct SDL_Window;

namespace winapi::display {

// Binds the X library that SDL's X driver loaded and installs the handler, once; false when
// the library or SDL's window information is missing.
bool watch_x_errors();
// The X window of a native window; 0 off X or before watch_x_errors succeeded.
unsigned long x_window_of(SDL_Window* native);
// The resource ids that errors named since the last call, oldest first.
std::vector<unsigned long> take_x_error_resources();

}  // namespace winapi::display
