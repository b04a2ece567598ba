// The menus of the process: items in order, each a string, a separator or a sub-menu, kept
// in one table under one lock and looked up by handle.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "winuser.h"

namespace winapi::menu {

struct item {
  UINT flags = 0;
  UINT_PTR id = 0;  // the command identifier, or the sub-menu's handle with MF_POPUP
  std::u16string text;
  HMENU sub() const { return (flags & MF_POPUP) ? reinterpret_cast<HMENU>(id) : nullptr; }
};

struct menu_object {
  std::vector<item> items;
};

std::recursive_mutex& menu_lock();
using menu_guard = std::lock_guard<std::recursive_mutex>;

// Under the lock: the menu of a handle, or null.
menu_object* find_menu(HMENU menu);
HMENU add_menu();
// Forgets the menu and, recursively, its sub-menus.
void remove_menu(HMENU menu);

// Under the lock: the menu and index of an item by position or by command identifier
// (searched through the sub-menus too); false when there is none.
bool locate_item(HMENU menu, UINT position, UINT flags, menu_object*& in, size_t& index);

}  // namespace winapi::menu
