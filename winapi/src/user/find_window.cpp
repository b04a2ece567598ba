// FindWindowW: the first top-level window in z-order whose class and title match (a null
// class or title matches any; class names ignore case, titles do not).
#include "base/last_error.h"
#include "base/text.h"
#include "user/atoms.h"
#include "user/window_class.h"
#include "user/window_object.h"
#include "winerror.h"

using namespace winapi::user;

HWND FindWindowW(LPCWSTR class_name, LPCWSTR window_name) {
  std::u16string wanted = class_name ? fold_name(std::u16string_view(class_name, winapi::wide_length(class_name))) : u"";
  window_guard guard(window_lock());
  for (HWND h : top_level_windows()) {
    window* w = find_window(h);
    if (!w || w->destroying) continue;
    if (class_name && !(w->cls && fold_name(w->cls->name) == wanted)) continue;
    if (window_name && w->text != window_name) continue;
    return h;
  }
  return winapi::fail(ERROR_SUCCESS, HWND(nullptr));
}
