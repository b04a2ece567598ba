// CreateWindowExW and its message sequence: WM_GETMINMAXINFO (top-level and sizable windows),
// WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY for child windows,
// then the show sequence for WS_VISIBLE. The window can be destroyed by any of its handlers;
// creation then answers NULL.
#include <algorithm>

#include "base/last_error.h"
#include "base/saturated.h"
#include "base/text.h"
#include "display/display.h"
#include "message/thread_queue.h"
#include "user/ending_signals.h"
#include "user/min_max.h"
#include "user/monitors.h"
#include "user/parent_notify.h"
#include "user/window_class.h"
#include "user/window_object.h"
#include "winerror.h"

using namespace winapi;
using namespace winapi::user;

namespace {

// Where the next default-placed top-level window goes: each one a caption lower and to the
// right, back to the corner when a window would leave the work area.
POINT next_cascade_position(const RECT& work, LONG width, LONG height) {
  static std::mutex lock;
  static int step = 0;
  std::lock_guard<std::mutex> guard(lock);
  LONG offset = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
  POINT p{work.left + step * offset, work.top + step * offset};
  if (int64_t(p.x) + width > work.right || int64_t(p.y) + height > work.bottom) {
    step = 0;
    p = {work.left, work.top};
  }
  ++step;
  return p;
}

void default_geometry(CREATESTRUCTW& cs, bool child) {
  if (child) {
    if (cs.x == CW_USEDEFAULT) cs.x = cs.y = 0;
    if (cs.cx == CW_USEDEFAULT) cs.cx = cs.cy = 0;
    return;
  }
  RECT work = current_monitors().front().work;
  if (cs.cx == CW_USEDEFAULT) {
    cs.cx = saturated((int64_t(work.right) - work.left) * 3 / 4);
    cs.cy = saturated((int64_t(work.bottom) - work.top) * 3 / 4);
  }
  if (cs.x == CW_USEDEFAULT) {
    POINT p = next_cascade_position(work, cs.cx, cs.cy);
    cs.x = p.x;
    cs.y = p.y;
  }
}

// Makes the window object and links it into the tree; null with the last error set.
window* make_window(const CREATESTRUCTW& cs, HWND parent, LPCWSTR class_name) {
  window_guard guard(window_lock());
  std::shared_ptr<window_class> cls = find_class(class_name);
  if (!cls) return winapi::fail(ERROR_CANNOT_FIND_WND_CLASS, nullptr);
  window* parent_window = nullptr;
  if (parent && !(parent_window = find_window_or_fail(parent))) return nullptr;
  bool child = (cs.style & WS_CHILD) != 0;
  if (child && !parent_window) return winapi::fail(ERROR_TLW_WITH_WSCHILD, nullptr);
  auto w = std::make_unique<window>();
  w->cls = cls;
  w->queue = current_queue();
  w->thread_id = w->queue->thread_id;
  w->proc = cls->proc;
  w->style = DWORD(cs.style) & ~DWORD(WS_VISIBLE);
  w->ex_style = cs.dwExStyle & ~DWORD(WS_EX_TOPMOST);
  if (!(w->style & (WS_CHILD | WS_POPUP))) w->style |= WS_CAPTION | WS_CLIPSIBLINGS;
  if (child) {
    w->parent = parent;
    w->id = reinterpret_cast<LONG_PTR>(cs.hMenu);
    // Children take their parent's mirroring unless the parent keeps it to itself.
    if ((parent_window->ex_style & (WS_EX_LAYOUTRTL | WS_EX_NOINHERITLAYOUT)) == WS_EX_LAYOUTRTL)
      w->ex_style |= WS_EX_LAYOUTRTL;
  } else if (parent_window) {
    window* root = parent_window;
    while (root->is_child() && root->parent) root = find_window(root->parent);
    w->owner = root->handle;
  }
  w->instance = cs.hInstance;
  w->extra.assign(size_t(cls->window_extra), 0);
  w->rect = w->client = w->normal = sized_rect(cs.x, cs.y, cs.cx, cs.cy);
  if (!child) monitor_dpi(monitor_from_rect(w->rect, MONITOR_DEFAULTTONEAREST), w->dpi);
  window* added = add_window(std::move(w));
  ++cls->windows;  // remove_window gives it back
  place_in_z_order(*added, (cs.dwExStyle & WS_EX_TOPMOST) && !child ? HWND_TOPMOST : HWND_TOP);
  added->queue->windows.push_back(added->handle);
  return added;
}

bool alive(HWND hwnd) {
  window_guard guard(window_lock());
  return find_window(hwnd) != nullptr;
}

void hold_creation_to_track_size(HWND hwnd, CREATESTRUCTW& cs) {
  SIZE size = clamp_to_track_size(hwnd, SIZE{cs.cx, cs.cy});
  cs.cx = size.cx;
  cs.cy = size.cy;
  window_guard guard(window_lock());
  if (window* w = find_window(hwnd)) w->rect = w->client = w->normal = sized_rect(cs.x, cs.y, cs.cx, cs.cy);
}

// A rectangle of the window, when it still exists.
bool read_rect(HWND hwnd, RECT window::*field, RECT& out) {
  window_guard guard(window_lock());
  window* w = find_window(hwnd);
  if (w) out = w->*field;
  return w != nullptr;
}

void compute_client(HWND hwnd) {
  RECT r;
  if (!read_rect(hwnd, &window::rect, r)) return;
  SendMessageW(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
  window_guard guard(window_lock());
  if (window* w = find_window(hwnd)) w->client = r;
}

void announce_size_and_position(HWND hwnd) {
  RECT client;
  if (!read_rect(hwnd, &window::client, client)) return;
  SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
  SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
}

}  // namespace

HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  if (!class_name) return winapi::fail(ERROR_CANNOT_FIND_WND_CLASS, HWND(nullptr));
  CREATESTRUCTW cs{param, instance, menu, parent, height, width, y, x, LONG(style), window_name, class_name, ex_style};
  default_geometry(cs, (style & WS_CHILD) != 0);
  window* w = make_window(cs, parent, class_name);
  if (!w) return nullptr;
  HWND hwnd = w->handle;
  if (asks_min_max(style)) hold_creation_to_track_size(hwnd, cs);
  if (alive(hwnd) && !SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    window_guard guard(window_lock());
    remove_window(hwnd);
    return nullptr;
  }
  compute_client(hwnd);
  if (alive(hwnd) && SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  announce_size_and_position(hwnd);
  if (style & WS_CHILD) {
    notify_parent(hwnd, WM_CREATE);
  } else if (alive(hwnd)) {
    watch_ending_signals();
    winapi::display::current_display().window_changed(hwnd);  // also a window that stays hidden
  }
  if (alive(hwnd) && (style & WS_VISIBLE)) ShowWindow(hwnd, (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
  return alive(hwnd) ? hwnd : nullptr;
}
