// The mouse that the system makes of touch: the primary contact of a touch screen whose pointer
// messages the window leaves to DefWindowProc, and that no DirectManipulation viewport took,
// moves the mouse and presses its left button, the messages' extra information carrying the
// pen-and-touch signature. The press comes only when the contact moves or goes up, so that a
// contact that a viewport takes on its first move (a pan) never presses the mouse: it is
// handled once, as touch or as the mouse.
#pragma once

#include "winuser.h"

namespace winapi::user {

// The extra information of mouse input made of touch (the signature and the touch bit).
constexpr LPARAM touch_mouse_extra_info = LPARAM(0xFF515780);

// DefWindowProc's answer to WM_POINTERDOWN, WM_POINTERUPDATE and WM_POINTERUP.
void default_pointer_message(UINT message, WPARAM wparam, LPARAM lparam);
// A viewport took the contact: a press it made is let go, and the rest of it makes no mouse.
void contact_manipulated(UINT32 id);

}  // namespace winapi::user
