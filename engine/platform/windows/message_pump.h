// The dispatch step every message loop of the window layer shares: the message filter hooks
// first, then translation and the window procedure.
#pragma once

#include <windows.h>

namespace mswin {

// False when a filter hook took the message, so it was not dispatched.
bool dispatch_filtered(MSG& msg);

}  // namespace mswin
