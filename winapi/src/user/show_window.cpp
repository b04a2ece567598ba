// ShowWindow and GetWindowPlacement. A new state is settled first (asking
// WM_GETMINMAXINFO to maximise); then WM_SHOWWINDOW goes when the visibility changes;
// minimising, maximising and restoring change the state bits and then move the window with the
// SetWindowPos sequence, so WM_SIZE carries SIZE_MINIMIZED, SIZE_MAXIMIZED or SIZE_RESTORED.
// Minimised windows wait at (-32000, -32000). The showing commands activate the window (within
// the SetWindowPos sequence); minimising passes the activation on.
#include "base/last_error.h"
#include "user/activation.h"
#include "user/min_max.h"
#include "user/window_object.h"
#include "winerror.h"

using namespace winapi::user;

namespace {

constexpr LONG minimized_at = -32000;

enum class target_state { same, minimized, maximized, restored };

target_state state_of(int command) {
  switch (command) {
    case SW_SHOWMINIMIZED: case SW_MINIMIZE: case SW_SHOWMINNOACTIVE: case SW_FORCEMINIMIZE: return target_state::minimized;
    case SW_SHOWMAXIMIZED: return target_state::maximized;
    case SW_SHOWNORMAL: case SW_RESTORE: case SW_SHOWDEFAULT: return target_state::restored;
    default: return target_state::same;
  }
}

DWORD state_bits(HWND hwnd, bool& back_to_maximized) {
  window_guard guard(window_lock());
  window* w = find_window(hwnd);
  if (!w) return 0;
  back_to_maximized = w->restore_maximized;
  return w->style & (WS_MINIMIZE | WS_MAXIMIZE);
}

// Sets the state bits; answers the rectangle to move to, or false when nothing changes.
// Restoring a window minimised from the maximised state maximises it again.
bool change_state(HWND hwnd, target_state state, RECT& to) {
  bool back_to_maximized = false;
  DWORD bits = state_bits(hwnd, back_to_maximized);
  if (state == target_state::minimized && (bits & WS_MINIMIZE)) return false;
  if (state == target_state::maximized && (bits & WS_MAXIMIZE)) return false;
  if (state == target_state::restored && !bits) return false;
  if (state == target_state::restored && (bits & WS_MINIMIZE) && back_to_maximized) state = target_state::maximized;
  MINMAXINFO info{};
  if (state == target_state::maximized) info = ask_min_max(hwnd);
  window_guard guard(window_lock());
  window* w = find_window(hwnd);
  if (!w) return false;
  w->style &= ~DWORD(WS_MINIMIZE | WS_MAXIMIZE);
  switch (state) {
    case target_state::minimized:
      w->restore_maximized = (bits & WS_MAXIMIZE) != 0;
      w->style |= WS_MINIMIZE;
      to = {minimized_at, minimized_at, minimized_at + 160, minimized_at + 28};
      return true;
    case target_state::maximized:
      w->restore_maximized = false;
      w->style |= WS_MAXIMIZE;
      to = maximized_rect(hwnd, info);
      return true;
    default:
      w->restore_maximized = false;
      to = w->normal;
      return true;
  }
}

bool activates(int command) {
  switch (command) {
    case SW_SHOWNORMAL: case SW_SHOWMINIMIZED: case SW_SHOWMAXIMIZED: case SW_SHOW: case SW_RESTORE:
    case SW_SHOWDEFAULT: return true;
    default: return false;
  }
}

bool passes_activation_on(int command) { return command == SW_MINIMIZE || command == SW_FORCEMINIMIZE; }

}  // namespace

BOOL ShowWindow(HWND hwnd, int command) {
  bool was_visible, top_level;
  {
    window_guard guard(window_lock());
    window* w = find_window_or_fail(hwnd);
    if (!w) return FALSE;
    was_visible = (w->style & WS_VISIBLE) != 0;
    top_level = !w->is_child();
  }
  bool show = command != SW_HIDE;
  RECT to;
  target_state state = state_of(command);
  bool moves = state != target_state::same && change_state(hwnd, state, to);
  if (show != was_visible) SendMessageW(hwnd, WM_SHOWWINDOW, show, 0);
  UINT flags = (activates(command) ? 0 : SWP_NOACTIVATE) | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  if (moves) {
    SetWindowPos(hwnd, HWND_TOP, to.left, to.top, to.right - to.left, to.bottom - to.top,
                 flags | SWP_FRAMECHANGED | (state == target_state::minimized ? SWP_NOZORDER : 0));
  } else if (show != was_visible) {
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  } else if (show && top_level && activates(command)) {
    activate_window(hwnd, WA_ACTIVE, true);
  }
  if (moves && passes_activation_on(command)) window_leaving(hwnd, leaving_reason::minimized);
  return was_visible ? TRUE : FALSE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
  if (!placement) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  window_guard guard(window_lock());
  window* w = find_window_or_fail(hwnd);
  if (!w) return FALSE;
  placement->length = sizeof(WINDOWPLACEMENT);
  placement->flags = w->restore_maximized ? WPF_RESTORETOMAXIMIZED : 0;
  placement->showCmd = (w->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                       : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                  : SW_SHOWNORMAL;
  placement->ptMinPosition = {-1, -1};
  placement->ptMaxPosition = {-1, -1};
  placement->rcNormalPosition = w->normal;
  return TRUE;
}
