// SetParent: a child window moves to the top of its new parent's children, keeping its
// position in client coordinates; a top-level window takes the new parent as its owner.
#include "base/last_error.h"
#include "user/window_object.h"
#include "winerror.h"

using namespace winapi::user;

HWND SetParent(HWND hwnd, HWND parent) {
  window_guard guard(window_lock());
  window* w = find_window_or_fail(hwnd);
  if (!w) return nullptr;
  if (parent && !find_window_or_fail(parent)) return nullptr;
  if (parent == hwnd || (parent && is_descendant(hwnd, parent))) {
    winapi::set_last_error(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!w->is_child()) {
    HWND old = w->owner;
    w->owner = parent;
    return old;
  }
  if (!parent) {
    winapi::set_last_error(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HWND old = w->parent;
  std::erase(sibling_list(*w), hwnd);
  w->parent = parent;
  place_in_z_order(*w, HWND_TOP);
  return old;
}
