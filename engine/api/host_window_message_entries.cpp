// A host's window that shows an engine window passes its messages on: to the engine's window
// procedure, or to its message handler alone.
#include "api/host_surface_entries.h"
#include "platform/windows/dispatcher.h"
#include "platform/windows/window_classes.h"

namespace engine_api {

intptr_t host_window_procedure(trovex_window window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  return mswin::child_window_proc(window, message, wparam, lparam);
}

intptr_t handle_window_message(trovex_window window, uint32_t message, uintptr_t wparam, intptr_t lparam,
                               int32_t* handled) {
  if (!handled) return 0;
  *handled = 0;
  return mswin::dispatch_window_message(window, message, wparam, lparam, handled);
}

}  // namespace engine_api
