// SetWindowPos and MoveWindow: WM_WINDOWPOSCHANGING (whose handler may change the WINDOWPOS),
// WM_NCCALCSIZE when the size or the frame changes, then the new geometry, z-order and
// visibility, the areas to repaint, the activation of a shown top-level window (unless
// SWP_NOACTIVATE), WM_NCPAINT when the frame of a visible window needs drawing, and
// WM_WINDOWPOSCHANGED, whose default processing sends WM_MOVE and WM_SIZE. A hidden window
// then gives up the activation and the focus; a moved one learns its monitor's resolution.
#include <utility>

#include "atspi/bridge.h"
#include "base/last_error.h"
#include "base/populated_memory.h"
#include "base/saturated.h"
#include "display/display.h"
#include "kernel/work_queue.h"
#include "paint/update_region.h"
#include "user/activation.h"
#include "user/dpi_change.h"
#include "user/window_class.h"
#include "user/window_object.h"
#include "winerror.h"

using namespace winapi;
using namespace winapi::user;

namespace {

LONG width_of(const RECT& r) { return r.right - r.left; }
LONG height_of(const RECT& r) { return r.bottom - r.top; }

// What the caller asked, completed from the current geometry; redundant show or hide dropped.
bool prepare(WINDOWPOS& wp, RECT& old_rect, RECT& old_client) {
  window_guard guard(window_lock());
  window* w = find_window_or_fail(wp.hwnd);
  if (!w) return false;
  old_rect = w->rect;
  old_client = w->client;
  if (wp.flags & SWP_NOMOVE) wp.x = old_rect.left, wp.y = old_rect.top;
  if (wp.flags & SWP_NOSIZE) wp.cx = width_of(old_rect), wp.cy = height_of(old_rect);
  bool visible = (w->style & WS_VISIBLE) != 0;
  if (visible) wp.flags &= ~UINT(SWP_SHOWWINDOW);
  else wp.flags &= ~UINT(SWP_HIDEWINDOW);
  return true;
}

// Edges past the 32-bit range are clamped, keeping the size where it fits.
RECT new_window_rect(const WINDOWPOS& wp, const RECT& old_rect) {
  LONG x = wp.flags & SWP_NOMOVE ? old_rect.left : wp.x, y = wp.flags & SWP_NOMOVE ? old_rect.top : wp.y;
  if (wp.flags & SWP_NOSIZE) return sized_rect(x, y, width_of(old_rect), height_of(old_rect));
  return sized_rect(x, y, wp.cx, wp.cy);
}

RECT new_client_rect(HWND hwnd, WINDOWPOS& wp, const RECT& rect, const RECT& old_rect, const RECT& old_client) {
  bool sized = width_of(rect) != width_of(old_rect) || height_of(rect) != height_of(old_rect);
  if (!sized && !(wp.flags & SWP_FRAMECHANGED)) {
    return ordered(offset_saturated(old_client, int64_t(rect.left) - old_rect.left, int64_t(rect.top) - old_rect.top));
  }
  NCCALCSIZE_PARAMS p{};
  p.rgrc[0] = rect;
  p.rgrc[1] = old_rect;
  p.rgrc[2] = old_client;
  p.lppos = &wp;
  SendMessageW(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
  return ordered(p.rgrc[0]);
}

// Under the lock: what needs painting after the change.
void invalidate_after(window& w, const WINDOWPOS& wp, const RECT& old_rect, const RECT& old_client) {
  bool shown = wp.flags & SWP_SHOWWINDOW, hidden = wp.flags & SWP_HIDEWINDOW;
  bool client_sized = width_of(w.client) != width_of(old_client) || height_of(w.client) != height_of(old_client);
  bool moved = w.rect.left != old_rect.left || w.rect.top != old_rect.top;
  if (w.is_child() && (w.style & WS_VISIBLE || hidden) && (hidden || moved || client_sized) && !(wp.flags & SWP_NOREDRAW))
    if (window* p = find_window(w.parent)) invalidate_locked(*p, &old_rect, true);
  if (shown) {
    invalidate_locked(w, nullptr, true);
    return;
  }
  if (!client_sized || (wp.flags & SWP_NOREDRAW)) return;
  if (w.cls->style & (CS_HREDRAW | CS_VREDRAW)) {
    invalidate_locked(w, nullptr, true);
    return;
  }
  // Only the newly uncovered strips.
  RECT right{width_of(old_client), 0, w.client_width(), w.client_height()};
  RECT bottom{0, height_of(old_client), w.client_width(), w.client_height()};
  invalidate_locked(w, &right, true);
  invalidate_locked(w, &bottom, true);
}

// Under the lock: the bytes of a frame of a window that never drew; 0 for one that drew.
size_t first_frame_bytes(const window& w) {
  return w.backing ? 0 : size_t(w.client_width()) * size_t(w.client_height()) * 4;
}

// The same for a window that may be gone (0 then).
size_t first_frame_bytes(HWND hwnd) {
  window_guard guard(window_lock());
  window* w = find_window(hwnd);
  return w ? first_frame_bytes(*w) : 0;
}

// Under the lock: a window that never drew, sized, has its first frame (its image, which its
// render target draws its first frame into) mapped on the worker while it lays out what it will
// draw, at the size it has by the time the worker gets to it. Sized again before it drew (a
// program's first window often takes its size from its content), the frame of the old size
// goes, and so does the one being made: nothing else asks for that size, and it would only hold
// its pages and the worker.
void map_first_frames_ahead(window& w) {
  if (w.backing) return;
  kernel::queue_work([hwnd = w.handle] {
    size_t bytes = 0, before = 0;
    {
      window_guard guard(window_lock());
      window* sized = find_window(hwnd);
      if (!sized) return;
      bytes = first_frame_bytes(*sized);
      before = std::exchange(sized->frames_ahead_bytes, bytes);
    }
    if (bytes == before) return;
    if (before) forget_mapped_ahead(before, first_frames_mapped_ahead);
    if (bytes) map_ahead(bytes, first_frames_mapped_ahead, [hwnd, bytes] { return first_frame_bytes(hwnd) == bytes; });
  });
}

}  // namespace

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  WINDOWPOS wp{hwnd, insert_after, x, y, cx, cy, flags};
  RECT old_rect, old_client;
  if (!prepare(wp, old_rect, old_client)) return FALSE;
  if (!(wp.flags & SWP_NOSENDCHANGING)) SendMessageW(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  wp.hwnd = hwnd;
  RECT rect = new_window_rect(wp, old_rect);
  RECT client = new_client_rect(hwnd, wp, rect, old_rect, old_client);
  bool top_level, activates, frame_drawn;
  {
    window_guard guard(window_lock());
    window* w = find_window_or_fail(hwnd);
    if (!w) return FALSE;
    top_level = !w->is_child();
    bool sized = width_of(rect) != width_of(old_rect) || height_of(rect) != height_of(old_rect);
    w->rect = rect;
    w->client = client;
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normal = rect;
    if (!(wp.flags & SWP_NOZORDER)) place_in_z_order(*w, wp.hwndInsertAfter);
    if (wp.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (wp.flags & SWP_HIDEWINDOW) w->style &= ~DWORD(WS_VISIBLE);
    if (width_of(client) == width_of(old_client) && height_of(client) == height_of(old_client))
      wp.flags |= SWP_NOCLIENTSIZE;
    if (client.left == old_client.left && client.top == old_client.top) wp.flags |= SWP_NOCLIENTMOVE;
    wp.x = rect.left, wp.y = rect.top, wp.cx = width_of(rect), wp.cy = height_of(rect);
    invalidate_after(*w, wp, old_rect, old_client);
    if (top_level && !(wp.flags & SWP_NOCLIENTSIZE)) map_first_frames_ahead(*w);
    activates = top_level && !(wp.flags & SWP_NOACTIVATE) && (w->style & WS_VISIBLE);
    frame_drawn = really_visible(*w) && !(wp.flags & SWP_NOREDRAW) &&
                  (sized || (wp.flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED)));
  }
  if (top_level) winapi::display::current_display().window_changed(hwnd);
  if (top_level && (wp.flags & SWP_SHOWWINDOW)) winapi::atspi::window_shown();
  if (activates) activate_window(hwnd, WA_ACTIVE, true);
  if (frame_drawn) SendMessageW(hwnd, WM_NCPAINT, 1, 0);
  SendMessageW(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  if (wp.flags & SWP_HIDEWINDOW) window_leaving(hwnd, leaving_reason::hidden);
  if (top_level && (wp.flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) follow_monitor_dpi(hwnd);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}
