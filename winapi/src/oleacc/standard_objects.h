// The accessible objects the system makes for windows that do not answer WM_GETOBJECT
// themselves: a window's frame object (role window, its client as its one child), its client
// object (role client), and the desktop's client object, whose children are the visible
// top-level windows.
#pragma once

#include "oleacc.h"

namespace winapi::oleacc {

// New objects holding one reference; null for a window that does not exist.
IAccessible* make_window_object(HWND hwnd);
IAccessible* make_client_object(HWND hwnd);
IAccessible* make_desktop_object();

}  // namespace winapi::oleacc
