// The modal move loop of SC_MOVE.
#pragma once

#include "winuser.h"

namespace winapi::user {

// Follows the pointer with the window while the capture is held: the window moves by the
// pointer's travel from where the loop started (the point of the command when a mouse hit code
// is in its low bits, else the cursor) (WM_MOVING may change the place), the primary
// button's release or Enter ends the move, Escape puts the window back. The capture going
// (WM_CANCELMODE, a disabled or destroyed window) ends it too; WM_QUIT ends it and is posted
// again. WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE frame the loop.
LRESULT run_move_loop(HWND hwnd, WPARAM command, LPARAM at);

}  // namespace winapi::user
