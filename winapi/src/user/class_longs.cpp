// GetClassLongPtrW and SetClassLongPtrW (and the 32-bit forms): values of the window's class,
// shared by every window of the class.
#include <cstring>
#include <type_traits>

#include "base/last_error.h"
#include "user/window_class.h"
#include "user/window_object.h"
#include "winerror.h"

using namespace winapi::user;

namespace {

// Reads or replaces a value of the class behind a window, holding the window lock throughout. The
// four entry points choose the width and whether to write; class_long then picks a named field or
// an offset into the class's extra bytes. Each success returns the previous value, so 0 can be
// either a stored value or a failure.
template <class T>
LONG_PTR exchange(T& field, LONG_PTR value, bool write) {
  LONG_PTR old;
  // The branch is chosen at compile time because reinterpret_cast does not compile from an integer
  // type to a different one.
  if constexpr (std::is_pointer_v<T>) old = reinterpret_cast<LONG_PTR>(field);
  else old = LONG_PTR(field);
  if (write) {
    if constexpr (std::is_pointer_v<T>) field = reinterpret_cast<T>(value);
    else field = T(value);
  }
  return old;
}

LONG_PTR class_long(HWND hwnd, int index, LONG_PTR value, bool write, size_t size) {
  window_guard guard(window_lock());
  window* w = find_window_or_fail(hwnd);
  if (!w) return 0;
  window_class& c = *w->cls;
  switch (index) {
    case GCL_STYLE: return exchange(c.style, value, write);
    case GCLP_WNDPROC: return exchange(c.proc, value, write);
    case GCLP_HCURSOR: return exchange(c.cursor, value, write);
    case GCLP_HICON: return exchange(c.icon, value, write);
    case GCLP_HICONSM: return exchange(c.icon_small, value, write);
    case GCLP_HBRBACKGROUND: return exchange(c.background, value, write);
    case GCLP_HMODULE: return exchange(c.instance, value, write);
    case GCL_CBWNDEXTRA: return write ? winapi::fail(ERROR_INVALID_INDEX, LONG_PTR(0)) : c.window_extra;
    case GCL_CBCLSEXTRA: return write ? winapi::fail(ERROR_INVALID_INDEX, LONG_PTR(0)) : LONG_PTR(c.extra.size());
    case GCW_ATOM: return write ? winapi::fail(ERROR_INVALID_INDEX, LONG_PTR(0)) : c.atom;
    default: break;
  }
  // Negative indexes go first, as the unsigned sum could wrap into range: -4 + 8 gives 4. With 12
  // extra bytes and size 8, index 4 passes and index 5 fails.
  if (index < 0 || size_t(index) + size > c.extra.size()) return winapi::fail(ERROR_INVALID_INDEX, LONG_PTR(0));
  int64_t old = 0;
  // Copied bytewise because the offset need not be aligned.
  std::memcpy(&old, c.extra.data() + index, size);
  // Sign-extends the four bytes read, so 0xFFFFFFFF becomes -1.
  if (size == 4) old = int32_t(old);
  if (write) std::memcpy(c.extra.data() + index, &value, size);
  return LONG_PTR(old);
}

}  // namespace

DWORD GetClassLongW(HWND hwnd, int index) { return DWORD(class_long(hwnd, index, 0, false, 4)); }
DWORD SetClassLongW(HWND hwnd, int index, LONG value) { return DWORD(class_long(hwnd, index, value, true, 4)); }
ULONG_PTR GetClassLongPtrW(HWND hwnd, int index) { return ULONG_PTR(class_long(hwnd, index, 0, false, 8)); }
ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  return ULONG_PTR(class_long(hwnd, index, value, true, 8));
}
