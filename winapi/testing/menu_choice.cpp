// A menu item chosen as a user does: the menu loop opens on the bar, each sub-menu on the way
// to the item is initialised, the loop ends and the command follows.
#include <vector>

#include "menu/menu_messages.h"
#include "winapi_testing.h"

namespace winapi_testing {

namespace {

struct step {
  HMENU sub;
  UINT index;  // in the menu above
};

// The sub-menus from the menu down to the one holding the item; false when none holds it.
bool path_to(HMENU menu, UINT id, std::vector<step>& path, int depth) {
  if (depth > 32) return false;
  int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      path.push_back({sub, UINT(i)});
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
  std::vector<step> path;
  if (!bar || !path_to(bar, id, path, 0)) return false;
  UINT state = GetMenuState(bar, id, MF_BYCOMMAND);
  if (state & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) return false;
  winapi::menu::enter_menu_loop(hwnd, bar);
  for (const step& s : path) winapi::menu::init_popup(hwnd, s.sub, s.index);
  winapi::menu::end_menu_loop(hwnd, path.empty() ? bar : path.back().sub, id, state);
  return true;
}

}  // namespace winapi_testing
