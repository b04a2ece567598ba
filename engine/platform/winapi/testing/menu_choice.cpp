// A menu item chosen as a user does: the menu loop opens on the bar, each sub-menu on the way
// to the item is initialised, the loop ends and the command follows.
#include <vector>

#include "winapi_testing.h"

namespace winapi_testing {

namespace {

// The sub-menus from the menu down to the one holding the item; false when none holds it.
bool path_to(HMENU menu, UINT id, std::vector<HMENU>& path, int depth) {
  if (depth > 32) return false;
  int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      path.push_back(sub);
      if (path_to(sub, id, path, depth + 1)) return true;
      path.pop_back();
    } else if (GetMenuItemID(menu, i) == id) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool choose_menu_item(HWND hwnd, UINT id) {
  HMENU bar = GetMenu(hwnd);
  std::vector<HMENU> path;
  if (!bar || !path_to(bar, id, path, 0)) return false;
  UINT state = GetMenuState(bar, id, MF_BYCOMMAND);
  if (state & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) return false;
  SendMessageW(hwnd, WM_ENTERMENULOOP, FALSE, 0);
  SendMessageW(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
  for (HMENU sub : path) SendMessageW(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), 0);
  SendMessageW(hwnd, WM_MENUSELECT, MAKEWPARAM(id, state), reinterpret_cast<LPARAM>(path.empty() ? bar : path.back()));
  SendMessageW(hwnd, WM_EXITMENULOOP, FALSE, 0);
  SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  return true;
}

}  // namespace winapi_testing
