// Window-level host handlers: host-implemented behaviors attached to a window as a whole, which
// see the window's events before its element tree does.
#pragma once

#include "api/trovex_api.h"

namespace engine_api {

// Slot 83: 0 when attached, 1 for a window that is no engine window, 4 for a null procedure or
// tag.
int32_t window_add_host_handler(trovex_window window, trovex_element_proc procedure, void* tag, uint32_t groups);
// Slot 84: detaches the first handler with this procedure and tag; 0 whether or not one was
// found, 1 for an unknown window, 4 for a null procedure.
int32_t window_remove_host_handler(trovex_window window, trovex_element_proc procedure, void* tag);

}  // namespace engine_api
