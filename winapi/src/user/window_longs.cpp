// GetWindowLongPtrW and SetWindowLongPtrW (and the 32-bit forms): the window's values by
// index and its extra bytes. A style change is announced with WM_STYLECHANGING, whose handler
// may alter the new style, and WM_STYLECHANGED.
#include <cstring>

#include "base/last_error.h"
#include "user/window_class.h"
#include "user/window_object.h"
#include "winerror.h"

using namespace winapi::user;

namespace {

// Reads or writes `size` bytes of the window's extra bytes at offset; false beyond them.
bool extra_bytes(window& w, int offset, size_t size, LONG_PTR* read, const LONG_PTR* write) {
  // Negative offsets are refused first, since the cast to size_t would turn them into huge values.
  // The sum is made in size_t, so a large offset cannot overflow an int. With 8 extra bytes,
  // offset 4 and size 4 ends at 8 and passes; offset 4 and size 8 ends at 12 and fails.
  if (offset < 0 || size_t(offset) + size > w.extra.size()) return winapi::fail(ERROR_INVALID_INDEX, false);
  int64_t value = 0;
  // The offset need not be aligned for an integer, hence the copy by bytes into a zeroed value.
  std::memcpy(&value, w.extra.data() + offset, size);
  // A 4-byte value is sign-extended: four bytes of FF read as -1, not as 4294967295.
  if (size == 4) value = int32_t(value);
  // The old bytes are taken before the write, so set_long can swap a value in one call.
  if (read) *read = LONG_PTR(value);
  if (write) std::memcpy(w.extra.data() + offset, write, size);
  return true;
}

// The size matters only for the extra bytes. The named indexes are negative, so offsets from 0 up
// reach the default case.
LONG_PTR get_long(HWND hwnd, int index, size_t size) {
  window_guard guard(window_lock());
  window* w = find_window_or_fail(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->is_child() ? w->parent : w->owner);
    case GWLP_ID: return w->id;
    // Going through LONG carries the sign into the wider result: a style with bit 31 set, such as
    // WS_POPUP, comes back negative.
    case GWL_STYLE: return LONG(w->style);
    case GWL_EXSTYLE: return LONG(w->ex_style);
    case GWLP_USERDATA: return w->user_data;
    default: {
      LONG_PTR value = 0;
      extra_bytes(*w, index, size, &value, nullptr);
      return value;
    }
  }
}

// The lock is released around both messages, so the window is looked up again after the first: its
// handler may have destroyed it.
LONG_PTR set_style(HWND hwnd, int index, DWORD value) {
  STYLESTRUCT change{};
  {
    window_guard guard(window_lock());
    window* w = find_window_or_fail(hwnd);
    if (!w) return 0;
    change.styleOld = index == GWL_STYLE ? w->style : w->ex_style;
  }
  change.styleNew = value;
  SendMessageW(hwnd, WM_STYLECHANGING, WPARAM(index), reinterpret_cast<LPARAM>(&change));
  {
    window_guard guard(window_lock());
    window* w = find_window_or_fail(hwnd);
    if (!w) return 0;
    // What is stored is change.styleNew as the handler left it, not the value asked for. For the
    // extended style the topmost bit comes from the window: with 0x8 set now and 0x80 asked, the
    // result is 0x88.
    if (index == GWL_STYLE) {
      w->style = change.styleNew;
    } else {
      // Topmost is a place in the z-order, which only SetWindowPos changes.
      w->ex_style = (change.styleNew & ~DWORD(WS_EX_TOPMOST)) | (w->ex_style & WS_EX_TOPMOST);
    }
  }
  SendMessageW(hwnd, WM_STYLECHANGED, WPARAM(index), reinterpret_cast<LPARAM>(&change));
  return LONG(change.styleOld);
}

LONG_PTR set_long(HWND hwnd, int index, LONG_PTR value, size_t size) {
  // This must come before the guard below. The mutex is recursive, so a lock held here would stay
  // held while set_style sends its messages.
  if (index == GWL_STYLE || index == GWL_EXSTYLE) return set_style(hwnd, index, DWORD(value));
  window_guard guard(window_lock());
  window* w = find_window_or_fail(hwnd);
  if (!w) return 0;
  LONG_PTR old = 0;
  switch (index) {
    case GWLP_WNDPROC:
      if (!value) return winapi::fail(ERROR_INVALID_PARAMETER, LONG_PTR(0));
      old = reinterpret_cast<LONG_PTR>(w->proc);
      w->proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GWLP_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      break;
    case GWLP_HWNDPARENT:
      // A child's parent is also its place in a sibling list, which SetParent keeps in step; only
      // an owner can be replaced by a plain assignment.
      if (w->is_child()) return winapi::fail(ERROR_INVALID_PARAMETER, LONG_PTR(0));
      old = reinterpret_cast<LONG_PTR>(w->owner);
      w->owner = reinterpret_cast<HWND>(value);
      break;
    case GWLP_ID:
      old = w->id;
      w->id = value;
      break;
    case GWLP_USERDATA:
      old = w->user_data;
      w->user_data = value;
      break;
    default:
      extra_bytes(*w, index, size, &old, &value);
      break;
  }
  winapi::set_last_error(0);
  return old;
}

}  // namespace

LONG GetWindowLongW(HWND hwnd, int index) { return LONG(get_long(hwnd, index, 4)); }
// The value is sign-extended to LONG_PTR on the way in, and the old one is cut to its low 32 bits
// on the way out.
LONG SetWindowLongW(HWND hwnd, int index, LONG value) { return LONG(set_long(hwnd, index, value, 4)); }
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) { return get_long(hwnd, index, 8); }
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) { return set_long(hwnd, index, value, 8); }
