// WM_PARENTNOTIFY goes up the chain of parents while each window being told about is a child
// without WS_EX_NOPARENTNOTIFY.
#include "user/parent_notify.h"
#include "user/window_object.h"

namespace winapi::user {

void notify_parent(HWND child, UINT event) {
  WPARAM wparam;
  HWND at = child;
  {
    window_guard guard(window_lock());
    window* w = find_window(child);
    if (!w) return;
    wparam = MAKEWPARAM(event, WORD(w->id));
  }
  for (;;) {
    HWND parent;
    {
      window_guard guard(window_lock());
      window* w = find_window(at);
      if (!w || !w->is_child() || (w->ex_style & WS_EX_NOPARENTNOTIFY) || !w->parent) return;
      parent = w->parent;
    }
    SendMessageW(parent, WM_PARENTNOTIFY, wparam, reinterpret_cast<LPARAM>(child));
    at = parent;
  }
}

}  // namespace winapi::user
