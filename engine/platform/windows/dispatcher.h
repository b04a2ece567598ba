// The central dispatcher: every message of an engine window (frame, dialog and child windows)
// reaches the engine through it. It clears `handled` on entry; a caller passes a message that
// comes back unhandled to DefWindowProcW.
#pragma once

#include <windows.h>

namespace mswin {

class window;

LRESULT dispatch_window_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, int* handled);

// The creation path of windows a host made with an engine class (WM_CREATE, WM_INITDIALOG).
LRESULT dispatch_creation(HWND hwnd, WPARAM wparam, LPARAM lparam);
// Mouse, keyboard and input-language messages; true when the message belongs to the group,
// with the view's answer in handled.
bool dispatch_mouse_message(window& w, UINT message, WPARAM wparam, LPARAM lparam, int* handled);
bool dispatch_key_message(window& w, UINT message, WPARAM wparam, LPARAM lparam, int* handled);
// WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION, WM_IME_SETCONTEXT.
LRESULT dispatch_ime_message(window& w, UINT message, WPARAM wparam, LPARAM lparam, int* handled);
// WM_GETMINMAXINFO; handled when a minimum size was set.
void dispatch_min_max_info(window& w, MINMAXINFO* info, int* handled);
// WM_INPUTLANGCHANGE: the input code page, the input-method state and the view's locale follow
// the language.
void dispatch_input_language(window& w, LPARAM lparam);
// The ANSI code page of the current input language (the system's until a change arrives).
UINT input_code_page();

}  // namespace mswin
