// GetWindow and EnumThreadWindows: a window's relatives in the z-order and a thread's
// top-level windows. The answers are read under the window lock and the callbacks run after it
// is released, so that they may create, destroy or enable windows.
#include <vector>

#include "user/window_object.h"

using namespace winapi::user;

namespace {

// The sibling at the offset from w in its z-ordered list, or null past either end.
HWND sibling_at(window& w, int offset) {
  std::vector<HWND>& list = sibling_list(w);
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] != w.handle) continue;
    ptrdiff_t at = ptrdiff_t(i) + offset;
    return at >= 0 && at < ptrdiff_t(list.size()) ? list[size_t(at)] : nullptr;
  }
  return nullptr;
}

}  // namespace

HWND GetWindow(HWND hwnd, UINT command) {
  window_guard guard(window_lock());
  window* w = find_window_or_fail(hwnd);
  if (!w) return nullptr;
  switch (command) {
    case GW_OWNER: return w->is_child() ? nullptr : w->owner;
    case GW_CHILD: return w->children.empty() ? nullptr : w->children.front();
    case GW_HWNDFIRST: return sibling_list(*w).front();
    case GW_HWNDLAST: return sibling_list(*w).back();
    case GW_HWNDNEXT: return sibling_at(*w, 1);
    case GW_HWNDPREV: return sibling_at(*w, -1);
    default: return nullptr;
  }
}

BOOL EnumThreadWindows(DWORD thread_id, WNDENUMPROC callback, LPARAM param) {
  std::vector<HWND> found;
  {
    window_guard guard(window_lock());
    for (HWND hwnd : top_level_windows())
      if (window* w = find_window(hwnd); w && w->thread_id == thread_id) found.push_back(hwnd);
  }
  // As on Windows: FALSE when the callback stopped the walk or the thread has no window.
  for (HWND hwnd : found)
    if (IsWindow(hwnd) && !callback(hwnd, param)) return FALSE;
  return found.empty() ? FALSE : TRUE;
}
