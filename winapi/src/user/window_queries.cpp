// Questions about a window and its relatives: IsWindow, IsWindowVisible, IsWindowEnabled,
// IsIconic, IsZoomed, EnableWindow, IsWindowUnicode, IsChild, GetParent, GetAncestor, GetDesktopWindow and
// GetWindowThreadProcessId.
#include "base/last_error.h"
#include "processthreadsapi.h"
#include "user/activation.h"
#include "user/window_object.h"
#include "winerror.h"

using namespace winapi::user;

namespace {

// The desktop window: the parent of top-level windows, which is no window of the table.
HWND desktop() { return reinterpret_cast<HWND>(uintptr_t(0x10010 - 2)); }

// Whether the window's style has all the bits (none: false for an unknown window).
BOOL style_has(HWND hwnd, DWORD bits, bool none_set = false) {
  window_guard guard(window_lock());
  window* w = find_window(hwnd);
  if (!w) return FALSE;
  // A mask of several bits needs all of them: 0x30 against a style with only 0x10 gives FALSE.
  // With none_set a single common bit is enough for FALSE.
  return (none_set ? !(w->style & bits) : (w->style & bits) == bits) ? TRUE : FALSE;
}

}  // namespace

BOOL IsWindow(HWND hwnd) {
  window_guard guard(window_lock());
  return find_window(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  window_guard guard(window_lock());
  window* w = find_window(hwnd);
  return w && really_visible(*w) ? TRUE : FALSE;
}

// Only the window's own bit counts: a child of a disabled parent still answers TRUE here, while
// really_enabled would say false.
BOOL IsWindowEnabled(HWND hwnd) { return style_has(hwnd, WS_DISABLED, true); }
BOOL IsIconic(HWND hwnd) { return style_has(hwnd, WS_MINIMIZE); }
BOOL IsZoomed(HWND hwnd) { return style_has(hwnd, WS_MAXIMIZE); }

// The result is the state before the call: nonzero when the window was disabled. An unknown handle
// also gives FALSE, but with the last error set.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  bool was_disabled;
  {
    window_guard guard(window_lock());
    window* w = find_window_or_fail(hwnd);
    if (!w) return FALSE;
    was_disabled = (w->style & WS_DISABLED) != 0;
    // Nothing changes and no message is sent when the state is already the one asked for: disabled
    // with enable 0 compares true with true.
    if (was_disabled == !enable) return was_disabled;
    if (enable) w->style &= ~DWORD(WS_DISABLED);
    else w->style |= WS_DISABLED;
  }
  // The lock is released by now and the style bit already changed, so the handlers of these
  // messages see the new state.
  if (!enable) {
    SendMessageW(hwnd, WM_CANCELMODE, 0, 0);
    window_leaving(hwnd, leaving_reason::disabled);
  }
  SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return was_disabled ? TRUE : FALSE;
}

BOOL IsWindowUnicode(HWND hwnd) { return IsWindow(hwnd); }

BOOL IsChild(HWND parent, HWND hwnd) {
  window_guard guard(window_lock());
  // The search starts at hwnd's parent, so a window is not its own child.
  return parent && is_descendant(parent, hwnd) ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd) {
  window_guard guard(window_lock());
  window* w = find_window_or_fail(hwnd);
  if (!w) return nullptr;
  // Null is also the answer for a top-level window without an owner; only the unknown handle sets
  // an error.
  return w->is_child() ? w->parent : w->owner;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  window_guard guard(window_lock());
  window* w = find_window_or_fail(hwnd);
  if (!w) return nullptr;
  // Unlike GetParent, this never answers with an owner: a top-level window's parent is the
  // desktop.
  if (flags == GA_PARENT) return w->is_child() ? w->parent : desktop();
  w = &root_of(*w);
  // Other flags skip the loop and get the root. An owner that is no longer in the table ends the
  // walk at the last window found.
  while (flags == GA_ROOTOWNER && w->owner) {
    window* o = find_window(w->owner);
    if (!o) break;
    w = o;
  }
  return w->handle;
}

HWND GetDesktopWindow() { return desktop(); }

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD process_id) {
  window_guard guard(window_lock());
  window* w = find_window_or_fail(hwnd);
  if (!w) return 0;
  // The table lives in this process's memory, so its windows have this process's id. On failure
  // the caller's variable is left untouched.
  if (process_id) *process_id = GetCurrentProcessId();
  return w->thread_id;
}
