// The window's state, caption, icon, size limits and the frame's sizing and caption buttons.
// Full screen is a maximised topmost popup whose style goes back when it is left.
#include "gool/bitmap.h"
#include "gool/bitmap_resample.h"
#include "platform/windows/window.h"
#include "tool/os/os_version.h"

namespace mswin {

namespace {

constexpr LONG full_screen_style_mask = 0x7F30FFFF;
constexpr int mouse_leave_kind = 1;
constexpr int mouse_device = 4;
constexpr int windows_10_code = 0x150;
constexpr int small_icon_side = 48, big_icon_side = 256;

// An icon handle of the image drawn at side x side pixels; null when it cannot be drawn.
HICON icon_rendering(window& w, gool::image* img, int side) {
  tool::handle<gool::bitmap> drawn = img->render_to_bitmap(&w, {side, side});
  // Bitmaps answer at their own size; drawn pictures (vector images) at the size asked.
  if (drawn && drawn->get_size() != gool::size{side, side}) drawn = gool::resampled(*drawn, {side, side});
  return drawn ? drawn->to_icon() : nullptr;
}

// Whether the bit changed.
bool switch_style(HWND hwnd, LONG bit, bool on) {
  LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  LONG wanted = on ? style | bit : style & ~bit;
  if (wanted == style) return false;
  SetWindowLongW(hwnd, GWL_STYLE, wanted);
  return true;
}

}  // namespace

int window::get_window_state() {
  if (!hwnd) return 0;
  if (!IsWindowVisible(hwnd)) return 4;
  switch (last_show_command) {
    case SW_SHOWNORMAL: return 1;
    case SW_SHOWMINIMIZED: return 2;
    case SW_SHOWMAXIMIZED: return tri_state_true(full_screen) ? 5 : 3;
    default: return 4;
  }
}

bool window::set_window_state(int state) {
  if (!hwnd) return false;
  bool frame_drawn_by_system = (get_window_controls_mode() & ~4) == 0;
  int current = get_window_state();
  int32_t command = last_show_command;
  if (current == 5 && state != 5) {
    if (frame_drawn_by_system)
      restore_overlapped_style();
    set_topmost(false);
  }
  full_screen = 0;
  switch (state) {
    case 0: ShowWindow(hwnd, SW_SHOWNA); break;
    case 1:
      if (controls && current == 4) {
        apply_controls_styles();
        ShowWindow(hwnd, SW_SHOWNORMAL);
      } else {
        ShowWindow(hwnd, current == 3 || current == 5 ? SW_RESTORE : SW_SHOWNORMAL);
      }
      break;
    case 2:
      on_mouse(mouse_leave_kind, 0, 0, {-1, -1}, mouse_device);
      minimised = 1;
      ShowWindow(hwnd, SW_SHOWMINIMIZED);
      break;
    case 3:
      ShowWindow(hwnd, SW_SHOWMAXIMIZED);
      recheck_hover(false);
      break;
    case 4: ShowWindow(hwnd, SW_HIDE); break;
    case 5:
      full_screen = 1;
      if (frame_drawn_by_system)
        SetWindowLongW(hwnd, GWL_STYLE, (GetWindowLongW(hwnd, GWL_STYLE) & full_screen_style_mask) | WS_POPUP);
      set_topmost(true);
      ShowWindow(hwnd, SW_SHOWMAXIMIZED);
      break;
    default: break;
  }
  // Between maximised and full screen the show command stays: the view hears of it here.
  if (last_show_command == command && get_window_state() != current) on_state_change();
  // The extended frame type shows the system's shadow while the window is not maximised.
  if (tool::get_os_version() >= windows_10_code && (state == 1 || state == 3) && get_window_controls_mode() == 4)
    extend_frame_into_client_area(state == 1);
  return true;
}

void window::restore_overlapped_style() {
  SetWindowLongW(hwnd, GWL_STYLE, (GetWindowLongW(hwnd, GWL_STYLE) & full_screen_style_mask) | WS_OVERLAPPEDWINDOW);
}

bool window::set_caption(tool::wchars text) {
  if (!hwnd) return false;
  tool::ustring caption(text);
  return SetWindowTextW(hwnd, caption.c_str()) != FALSE;
}

bool window::set_window_icon(gool::image* img) {
  window_icon = img;
  if (!hwnd) return false;
  if (!img) {
    send_icon(ICON_BIG, nullptr);
    send_icon(ICON_SMALL, nullptr);
    return true;
  }
  // An icon image of its own serves both kinds at its natural size, one handle for the two.
  if (img->format == gool::format_icon && img->is_bitmap()) {
    HICON own = static_cast<gool::bitmap*>(img)->to_icon();
    if (!own) return false;
    send_icon(ICON_BIG, own);
    send_icon(ICON_SMALL, own);
    return true;
  }
  HICON small = icon_rendering(*this, img, small_icon_side), big = icon_rendering(*this, img, big_icon_side);
  if (small) send_icon(ICON_SMALL, small);
  if (big) send_icon(ICON_BIG, big);
  return small || big;
}

void window::send_icon(WPARAM kind, HICON icon) {
  HICON& kept = made_icons[kind == ICON_BIG ? 1 : 0];
  HICON other = made_icons[kind == ICON_BIG ? 0 : 1];
  SendMessageW(hwnd, WM_SETICON, kind, reinterpret_cast<LPARAM>(icon));
  // A handle both kinds share goes with the last of them.
  if (kept && kept != icon && kept != other) DestroyIcon(kept);
  kept = icon;
}

void window::destroy_made_icons() {
  if (made_icons[1] && made_icons[1] != made_icons[0]) DestroyIcon(made_icons[1]);
  if (made_icons[0]) DestroyIcon(made_icons[0]);
  made_icons[0] = made_icons[1] = nullptr;
}

int window::set_resizable(bool on) {
  html::view::set_resizable(on);
  int mode = get_window_controls_mode();
  // The sizing border is part of the frame: the system measures it again.
  if (hwnd && (mode == 0 || mode == 4) && switch_style(hwnd, WS_THICKFRAME, on)) refresh();
  return 0;
}

void window::set_minimizable(bool on) {
  if (hwnd) switch_style(hwnd, WS_MINIMIZEBOX, on);
}

void window::set_maximizable(bool on) {
  if (hwnd) switch_style(hwnd, WS_MAXIMIZEBOX, on);
}

bool window::is_maximizable() { return hwnd && (GetWindowLongW(hwnd, GWL_STYLE) & WS_MAXIMIZEBOX) != 0; }

void window::set_min_size(gool::size dips) {
  min_size = dips.width > 0 && dips.height > 0 ? dips : gool::size{};
}

void window::set_max_size(gool::size dips) {
  max_size = dips.width > 0 && dips.height > 0 ? dips : gool::size{};
}

bool window::get_min_size(gool::size& out) {
  if (min_size.width <= 0) return false;
  out = min_size;
  return true;
}

bool window::get_max_size(gool::size& out) {
  if (max_size.width <= 0) return false;
  out = max_size;
  return true;
}

}  // namespace mswin
