// The menu bar of a top-level window: kept where Windows keeps it, in the window's identifier
// slot, which child windows use for their identifier instead.
#include "base/last_error.h"
#include "display/display.h"
#include "menu/menu_table.h"
#include "user/window_object.h"
#include "winerror.h"

using namespace winapi;

HMENU GetMenu(HWND hwnd) {
  user::window_guard guard(user::window_lock());
  user::window* w = user::find_window_or_fail(hwnd);
  return w && !w->is_child() ? reinterpret_cast<HMENU>(w->id) : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  {
    menu::menu_guard menus(menu::menu_lock());
    if (menu && !menu::find_menu(menu)) return fail(ERROR_INVALID_MENU_HANDLE, FALSE);
    user::window_guard guard(user::window_lock());
    user::window* w = user::find_window_or_fail(hwnd);
    if (!w) return FALSE;
    if (w->is_child()) return fail(ERROR_INVALID_PARAMETER, FALSE);
    w->id = reinterpret_cast<LONG_PTR>(menu);
  }
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

// The display draws the bar again from the menu's items.
BOOL DrawMenuBar(HWND hwnd) {
  if (!GetMenu(hwnd)) return FALSE;
  winapi::display::current_display().window_presented(hwnd);
  return TRUE;
}
