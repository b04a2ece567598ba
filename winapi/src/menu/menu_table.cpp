// The menu table: handles are numbers never given out twice, so a destroyed menu's handle
// stays invalid.
#include "menu/menu_table.h"

#include <map>

namespace winapi::menu {

namespace {

std::map<HMENU, menu_object>& table() {
  static std::map<HMENU, menu_object> menus;
  return menus;
}

uintptr_t next_handle = 0x30000;

bool locate_by_command(HMENU menu, UINT id, menu_object*& in, size_t& index, int depth) {
  menu_object* m = find_menu(menu);
  // Sub-menus may be linked into each other; a bounded depth keeps a cycle from looping.
  if (!m || depth > 32) return false;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const item& it = m->items[i];
    if (!(it.flags & MF_POPUP) && it.id == id) {
      in = m;
      index = i;
      return true;
    }
  }
  for (size_t i = 0; i < m->items.size(); ++i)
    if (HMENU sub = m->items[i].sub(); sub && locate_by_command(sub, id, in, index, depth + 1)) return true;
  return false;
}

}  // namespace

std::recursive_mutex& menu_lock() {
  static std::recursive_mutex lock;
  return lock;
}

menu_object* find_menu(HMENU menu) {
  auto it = table().find(menu);
  return it == table().end() ? nullptr : &it->second;
}

HMENU add_menu() {
  HMENU handle = reinterpret_cast<HMENU>(next_handle);
  next_handle += 4;
  table()[handle];
  return handle;
}

void remove_menu(HMENU menu) {
  menu_object* m = find_menu(menu);
  if (!m) return;
  std::vector<item> items = std::move(m->items);
  table().erase(menu);
  for (const item& it : items)
    if (HMENU sub = it.sub()) remove_menu(sub);
}

bool locate_item(HMENU menu, UINT position, UINT flags, menu_object*& in, size_t& index) {
  if (!(flags & MF_BYPOSITION)) return locate_by_command(menu, position, in, index, 0);
  menu_object* m = find_menu(menu);
  if (!m || position >= m->items.size()) return false;
  in = m;
  index = position;
  return true;
}

}  // namespace winapi::menu
