// The window manager's windows: the tree of windows with their rectangles, styles and paint
// state, kept in one table under one lock. Window procedures are never called while the lock
// is held: callers copy what they need, unlock, call, and look the window up again.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "paint/region.h"
#include "winuser.h"

namespace winapi::gdi {
struct bitmap_object;
}

namespace winapi::user {

struct window_class;

// The frames mapped ahead for a window that has not drawn (user/window_pos.cpp): its image, into
// which its render target draws its first frame.
inline constexpr int first_frames_mapped_ahead = 1;
struct thread_queue;

struct window {
  HWND handle = nullptr;
  std::shared_ptr<window_class> cls;
  std::shared_ptr<thread_queue> queue;
  DWORD thread_id = 0;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD ex_style = 0;
  HWND parent = nullptr;       // child windows
  HWND owner = nullptr;        // owned top-level windows
  std::vector<HWND> children;  // z-order, topmost first
  // Both in the parent's client coordinates (the screen's for top-level windows).
  RECT rect{};
  RECT client{};
  RECT normal{};  // the restored rectangle of the placement
  bool restore_maximized = false;
  std::u16string text;
  HINSTANCE instance = nullptr;
  LONG_PTR id = 0;
  LONG_PTR user_data = 0;
  std::vector<uint8_t> extra;
  HICON icon_big = nullptr;
  HICON icon_small = nullptr;
  bool destroying = false;  // between DestroyWindow and WM_NCDESTROY
  // The resolution of the monitor the window was last placed on; set while WM_DPICHANGED is
  // being sent, so the move it asks for starts no second one.
  UINT dpi = 96;
  bool dpi_changing = false;
  // In client coordinates.
  paint::region update;
  bool erase_pending = false;
  // The persistent client-size image of the window (32-bit premultiplied BGRA, top-down).
  std::shared_ptr<gdi::bitmap_object> backing;
  // It presented pixels (a device context closed, a render target presented): its image may be
  // on the screen from then on.
  bool presented = false;
  // The size of the frames mapped ahead for it while it has not drawn (user/window_pos.cpp).
  size_t frames_ahead_bytes = 0;
  // What UpdateLayeredWindow last gave a layered window (window-sized, premultiplied) and its
  // constant alpha; a layered window shows nothing on the screen until it has one.
  std::shared_ptr<gdi::bitmap_object> layered;
  BYTE layered_alpha = 255;
  // What the desktop window manager was told of the window.
  struct dwm_settings {
    DWORD nc_rendering = 0, dark_mode = 0, corners = 0, backdrop = 0;
    int margins[4]{};  // left, right, top, bottom
    DWORD accent = 0;
    int accent_calls = 0;
    // Composition targets of the window: 1 the topmost one, 2 the other.
    unsigned composition_targets = 0;
  } dwm;
  // The frame's scroll bars (SB_HORZ, SB_VERT); set once SetScrollInfo was called for the bar.
  struct scroll_bar {
    bool set = false;
    int min = 0, max = 0;
    UINT page = 0;
    int pos = 0, track = 0;
    bool tracking = false;  // the thumb is being dragged: track is the pointer's
  } scroll[2];

  bool is_child() const { return (style & WS_CHILD) != 0; }
  bool mirrored() const { return (ex_style & WS_EX_LAYOUTRTL) != 0; }
  LONG client_width() const { return client.right - client.left; }
  LONG client_height() const { return client.bottom - client.top; }
};

// The lock of the window table and of every window's fields.
std::recursive_mutex& window_lock();
using window_guard = std::lock_guard<std::recursive_mutex>;

// Under the lock: the window of a handle, or null for a handle that is no window.
window* find_window(HWND hwnd);
// As find_window, setting ERROR_INVALID_WINDOW_HANDLE when there is none.
window* find_window_or_fail(HWND hwnd);
// Takes the window into the table and gives it a handle never used before.
window* add_window(std::unique_ptr<window> w);
// Forgets the window (its handle stays unused); unlinks it from its parent and its queue.
void remove_window(HWND hwnd);

// Top-level windows in z-order, topmost first.
std::vector<HWND>& top_level_windows();
// The z-ordered list the window is in: its parent's children or the top-level windows.
std::vector<HWND>& sibling_list(const window& w);
// Inserts into the sibling list: HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST or after
// a sibling. Topmost top-level windows stay above the others.
void place_in_z_order(window& w, HWND insert_after);

// Every window of the table, in no particular order.
std::vector<window*> all_windows();

// The screen rectangle of a rectangle in w's parent's client coordinates (children of a
// mirrored parent are placed from its right edge).
RECT parent_to_screen(const window& w, const RECT& r);
RECT window_screen_rect(const window& w);
RECT client_screen_rect(const window& w);
// Maps x, y of w's client area to the screen and back, mirroring for WS_EX_LAYOUTRTL.
POINT client_to_screen(const window& w, POINT p);
POINT screen_to_client(const window& w, POINT p);

// Visible with all its ancestors.
bool really_visible(const window& w);
// Neither it nor an ancestor is disabled: it may take input.
bool really_enabled(const window& w);
bool is_descendant(HWND ancestor, HWND hwnd);
// The top-level window a window is in (itself for a top-level window).
window& root_of(window& w);

}  // namespace winapi::user
