// The menu bar of a top-level window: kept where Windows keeps it, in the window's identifier
// slot, which child windows use for their identifier instead.
#include "base/last_error.h"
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

// The null display draws no frame, so there is nothing to draw again.
BOOL DrawMenuBar(HWND hwnd) { return GetMenu(hwnd) ? TRUE : FALSE; }
