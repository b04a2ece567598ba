// DefWindowProcW's answers to activation, mouse and key messages.
#pragma once

#include "winuser.h"

namespace winapi::user {

// WM_ACTIVATE gives an active, not minimised window the focus; WM_CANCELMODE ends the
// window's capture; an unhandled WM_RBUTTONUP or WM_NCRBUTTONUP asks WM_CONTEXTMENU with the
// screen point, Shift+F10 and the menu key with lParam -1; Alt+F4 sends SC_CLOSE to the
// top-level window.
LRESULT default_input_answer(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace winapi::user
