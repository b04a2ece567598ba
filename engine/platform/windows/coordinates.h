// Points between the screen and a window's client or window coordinates, for the dispatcher
// and the popups: a minimised or hidden window measures from its restored place, and a
// right-to-left window's x runs from the right edge of its client area.
#pragma once

#include <windows.h>

namespace mswin {

void screen_to_window(HWND hwnd, POINT& p, bool to_client);
void window_to_screen(HWND hwnd, POINT& p, bool from_client);
// x of a right-to-left window: W - 1 - (x - left) over the client rectangle; unchanged
// otherwise. Its own inverse.
void mirror_for_layout(HWND hwnd, POINT& p);

}  // namespace mswin
