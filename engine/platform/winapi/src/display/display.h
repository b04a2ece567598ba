// The display under the window manager: `null` (no display; windows are offscreen backing
// images, on any thread) or `sdl` (real windows through SDL2, driven from one display thread).
// The VELKO_DISPLAY environment variable chooses ("null" by default).
#pragma once

#include "windef.h"

namespace winapi::display {

class display {
 public:
  virtual ~display() = default;
  virtual const char* name() const = 0;
  // A top-level window was shown, hidden, moved, resized or retitled. Called without the
  // window lock, from the window's thread.
  virtual void window_changed(HWND) {}
  virtual void window_destroyed(HWND) {}
  // New pixels in a top-level window (or in one of its children).
  virtual void window_presented(HWND) {}
  // The native windows it shows, for tests.
  virtual int native_window_count() const { return 0; }
};

display& current_display();
// Switches to another display while no window exists (tests); false for an unknown name.
bool select_display(const char* name);

}  // namespace winapi::display
