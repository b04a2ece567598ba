/*
 * Sends a window the notifications around a menu choice, each with SendMessageW, so one handler
 * has returned before the next message goes out and WM_COMMAND arrives after the loop's end is
 * announced.
 */
#include "menu/menu_messages.h"

namespace winapi::menu {

void enter_menu_loop(HWND hwnd, HMENU bar) {
  SendMessageW(hwnd, WM_ENTERMENULOOP, FALSE, 0);
  SendMessageW(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
}

void init_popup(HWND hwnd, HMENU sub, UINT index) {
  SendMessageW(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(index, FALSE));
}

void end_menu_loop(HWND hwnd, HMENU holder, UINT id, UINT state) {
  if (holder) SendMessageW(hwnd, WM_MENUSELECT, MAKEWPARAM(id, state), reinterpret_cast<LPARAM>(holder));
  SendMessageW(hwnd, WM_EXITMENULOOP, FALSE, 0);
  if (holder) SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

}  // namespace winapi::menu
