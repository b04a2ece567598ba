// CreateMenu and the functions that edit and read a menu's items.
#include <algorithm>

#include "base/last_error.h"
#include "base/text.h"
#include "menu/menu_table.h"
#include "winerror.h"

using namespace winapi::menu;

namespace {

// The flags stored with an item. Others, such as MF_BYPOSITION, describe the call and are dropped.
constexpr UINT item_kind_flags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_MENUBARBREAK | MF_MENUBREAK |
                                 MF_SEPARATOR;

// The caller must hold the menu lock and keep it for as long as it uses the returned pointer.
menu_object* menu_or_fail(HMENU menu) {
  menu_object* m = find_menu(menu);
  if (!m) winapi::fail(ERROR_INVALID_MENU_HANDLE, 0);
  return m;
}

}  // namespace

HMENU CreateMenu() {
  menu_guard guard(menu_lock());
  return add_menu();
}

// Both kinds of menu are the same object; it acts as a bar or a sub-menu by where it is attached.
HMENU CreatePopupMenu() { return CreateMenu(); }

BOOL DestroyMenu(HMENU menu) {
  menu_guard guard(menu_lock());
  if (!menu_or_fail(menu)) return FALSE;
  remove_menu(menu);
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  menu_guard guard(menu_lock());
  return find_menu(menu) ? TRUE : FALSE;
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR text) {
  menu_guard guard(menu_lock());
  menu_object* m = menu_or_fail(menu);
  if (!m) return FALSE;
  // With MF_POPUP the id is the sub-menu's handle, which must name an existing menu other than the
  // one being edited.
  if ((flags & MF_POPUP) && (reinterpret_cast<HMENU>(id) == menu || !find_menu(reinterpret_cast<HMENU>(id))))
    return winapi::fail(ERROR_INVALID_MENU_HANDLE, FALSE);
  item it{flags & item_kind_flags, id, {}};
  if (text && !(flags & MF_SEPARATOR)) it.text.assign(text, winapi::wide_length(text));
  menu_object* in = m;
  // The end of the menu is the starting place; locate_item gets both `in` and `index` by reference
  // and may point them at another menu.
  size_t index = m->items.size();
  if (!locate_item(menu, position, flags, in, index)) {
    // An unknown command id is an error, but a position past the end means append. Both variables
    // are set again because the failed search may have changed them.
    if (!(flags & MF_BYPOSITION)) return FALSE;
    in = m;
    index = m->items.size();
  }
  in->items.insert(in->items.begin() + ptrdiff_t(index), std::move(it));
  return TRUE;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text) {
  // UINT(-1) lies past the last position, so InsertMenuW takes its append path.
  return InsertMenuW(menu, UINT(-1), flags | MF_BYPOSITION, id, text);
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  menu_guard guard(menu_lock());
  menu_object* in = nullptr;
  size_t index = 0;
  if (!menu_or_fail(menu) || !locate_item(menu, position, flags, in, index)) return FALSE;
  // Only the entry goes; DestroyMenu is not called for an attached sub-menu, which matters to a
  // caller who keeps its handle.
  in->items.erase(in->items.begin() + ptrdiff_t(index));
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  menu_guard guard(menu_lock());
  menu_object* m = menu_or_fail(menu);
  // -1 marks an invalid handle, since 0 is the count of an empty menu.
  return m ? int(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  menu_guard guard(menu_lock());
  menu_object* in = nullptr;
  size_t index = 0;
  // Negative positions are refused before the cast, which would turn them into huge unsigned ones.
  if (position < 0 || !locate_item(menu, UINT(position), MF_BYPOSITION, in, index)) return UINT(-1);
  const item& it = in->items[index];
  // A sub-menu item holds a handle in its id, not a command, so it answers -1 just as a missing
  // item does.
  return (it.flags & MF_POPUP) ? UINT(-1) : UINT(it.id);
}

HMENU GetSubMenu(HMENU menu, int position) {
  menu_guard guard(menu_lock());
  menu_object* in = nullptr;
  size_t index = 0;
  if (position < 0 || !locate_item(menu, UINT(position), MF_BYPOSITION, in, index)) return nullptr;
  return in->items[index].sub();
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
  menu_guard guard(menu_lock());
  menu_object* in = nullptr;
  size_t index = 0;
  if (!locate_item(menu, id, flags, in, index)) return UINT(-1);
  const item& it = in->items[index];
  UINT state = it.flags;
  // A sub-menu's item count goes into the second byte, above the flags: MF_POPUP (0x10) with 3
  // items gives 0x0310. The cap at 255 keeps a larger count from spilling into higher bits.
  if (menu_object* sub = find_menu(it.sub())) state |= UINT(std::min<size_t>(sub->items.size(), 0xFF)) << 8;
  return state;
}

int GetMenuStringW(HMENU menu, UINT id, LPWSTR text, int size, UINT flags) {
  menu_guard guard(menu_lock());
  menu_object* in = nullptr;
  size_t index = 0;
  if (!locate_item(menu, id, flags, in, index)) return 0;
  const std::u16string& t = in->items[index].text;
  // Without a usable buffer the full length is returned, not counting the terminator, so a caller
  // can size its buffer first.
  if (!text || size <= 0) return int(t.size());
  // One unit is kept for the terminator: with size 5, a 9-unit text is cut to 4 units and 4 is
  // returned.
  size_t n = std::min(t.size(), size_t(size - 1));
  std::copy_n(t.data(), n, text);
  text[n] = 0;
  return int(n);
}
