// The display under the window manager: `null` (no display; windows are offscreen backing
// images, on any thread) or `sdl` (real windows through SDL2, driven from one display thread).
// The VELKO_DISPLAY environment variable chooses ("null" by default).
#pragma once

#include <string>
#include <vector>

#include "display/backing_image.h"
#include "winuser.h"

namespace winapi::display {

// An event as the display's windowing system reports it, for tests of its input routing.
struct native_input {
  // focus: the native window took the keyboard; drop_file and drop_text: another program
  // drops a file (its path in text) or text, drop_complete ends the drop; editing and input: an
  // input method's composition (empty when it ends) and its committed text; finger_*: a finger
  // of a touch screen (code its number) touches, moves over and leaves the native window.
  enum class kind { key, motion, button, wheel, focus, drop_file, drop_text, drop_complete, editing, input, finger_down,
                    finger_motion, finger_up } what;
  int code = 0;     // key: the system's scan code; button: its button number; editing: the cursor
  bool down = false;
  POINT at{};       // motion, button, fingers: native window coordinates; wheel: notches across and up
  std::string text;  // drop_file, drop_text, editing, input (UTF-8)
  int length = 0;   // editing: the characters selected from the cursor on
};

// A monitor as the display's windowing system reports it: its area and the part of it that
// panels and docks leave to windows, in virtual-screen pixels.
struct monitor_area {
  RECT area;
  RECT work;
};

class display {
 public:
  virtual ~display() = default;
  virtual const char* name() const = 0;
  // A top-level window was created, shown, hidden, moved, resized or retitled. Called without the
  // window lock, from the window's thread.
  virtual void window_changed(HWND) {}
  virtual void window_destroyed(HWND) {}
  // New pixels in a top-level window (or in one of its children).
  virtual void window_presented(HWND) {}
  // The monitors of its windowing system, the primary one first; none when it has no screen of
  // its own (the layer's virtual monitor stands in). Starts the display.
  virtual std::vector<monitor_area> monitors() { return {}; }
  // The native windows it shows, for tests.
  virtual int native_window_count() const { return 0; }
  // The cursor shape to show over its windows (null hides it). Called from any thread.
  virtual void show_cursor(HCURSOR) {}
  // Feeds an event to the window's native window as its system would; false without one.
  virtual bool push_native_input(HWND, const native_input&) { return false; }
  // The window's native window was destroyed from outside, as an X error reports it (tests).
  virtual void window_lost(HWND) {}
  // What the window's native window shows (tests): its surface, opaque inside its shape and
  // transparent black outside; empty without a native window.
  virtual image native_pixels(HWND) { return {}; }
  // The desktop clipboard's text (UTF-8); false without a desktop clipboard or without text in
  // it. From any thread.
  virtual bool read_clipboard_text(std::string&) { return false; }
  // Gives the text to the desktop's clipboard; nothing without one.
  virtual void write_clipboard_text(const std::string&) {}
  // Where the window's input method shows its candidates, in the window's client coordinates
  // (an empty rectangle: anywhere). From the window's thread.
  virtual void set_text_input_rect(HWND, const RECT&) {}
};

// What the display posts to a window whose native window another program destroyed:
// DispatchMessageW destroys the window on its own thread, whatever its procedure answers.
UINT native_window_lost_message();

display& current_display();
// Switches to another display while no window exists (tests); false for an unknown name.
bool select_display(const char* name);

}  // namespace winapi::display
