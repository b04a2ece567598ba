// The cursor's position on the screen: set by tests and, with a display, by the pointer.
#pragma once

#include "windef.h"

namespace winapi::user {

POINT cursor_position();
void set_cursor_position(POINT p);

}  // namespace winapi::user
