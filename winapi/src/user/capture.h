// The mouse capture as input routing sees it: whichever thread holds it.
#pragma once

#include "windef.h"

namespace winapi::user {

// The window holding the capture, of any thread; null when none does.
HWND mouse_capture();

}  // namespace winapi::user
