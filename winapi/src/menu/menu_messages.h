// The messages a window receives around a menu choice, in the order of a user's: the loop
// opens on the bar, each sub-menu on the way is initialised, the chosen item is selected, the
// loop ends and the command follows.
#pragma once

#include "winuser.h"

namespace winapi::menu {

void enter_menu_loop(HWND hwnd, HMENU bar);
// `index`: the sub-menu's position in the menu that holds it.
void init_popup(HWND hwnd, HMENU sub, UINT index);
// `holder` is the menu holding the chosen item; without a choice (id 0 and no holder) only
// the loop's end is sent.
void end_menu_loop(HWND hwnd, HMENU holder, UINT id, UINT state);

}  // namespace winapi::menu
