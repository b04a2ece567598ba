// The runner's one top-level window: an engine window with the runner's event handler and
// host callback, which loads a URL and then shows itself and runs the message loop.
#pragma once

#include "runner/event_handler.h"
#include "runner/host.h"

namespace trovex {

class window : public event_handler, public host<window> {
public:
  // Creates the engine window with the creation flags; the object holds two references, one
  // for the window-level handler and one for the engine window.
  explicit window(uint32_t flags);

  // Attaches the callbacks before the first load; whether the engine took the URL.
  bool load(const char16_t* url);
  // Shows the window unless its document places it itself (a root "window-state"), then runs
  // the message loop and answers its exit code. The object may be gone when it returns.
  int32_t show_and_run();

  // The engine window; null once the engine has destroyed it, or when it was never made.
  trovex_window hwnd() const { return window_; }
  // Drops an object whose engine window was never made: both of its references.
  void discard();

  uint32_t on_load_data(trovex_load_data& record);
  void on_engine_destroyed();

  static intptr_t delegate_proc(trovex_window hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam, void* tag,
                                int32_t* handled);

private:
  void attach_callbacks();
  bool document_places_window() const;
  void show();

  trovex_window window_ = nullptr;
  bool callbacks_attached_ = false;
};

}  // namespace trovex
