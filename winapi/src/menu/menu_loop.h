// The menu loop of a press on a window's menu bar: the pressed item's sub-menu opens below it
// as a top-most pop-up window (class "#32768") owned by the window, further sub-menus open to
// the right of their items; a release on an enabled item chooses it, a press outside every
// menu, a press on the open bar item or Escape cancels. The window receives the messages of
// menu_messages.h around it. The loop holds the window's capture, as the move loop does.
#pragma once

#include "menu/menu_drawing.h"
#include "winuser.h"

namespace winapi::menu {

// `at`: the press, screen coordinates. Answers 0.
LRESULT run_menu_loop(HWND hwnd, POINT at);

// The bar item of the window whose sub-menu the loop has open, or -1 (any thread).
int open_bar_item(HWND hwnd);

// The window's menu bar painted over the canvas (the bar's size), the open item highlighted.
void paint_menu_bar(HWND hwnd, const canvas& to);

}  // namespace winapi::menu
