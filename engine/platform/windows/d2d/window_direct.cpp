// The composition window: its cached composition surface, the settings that change no surface
// of its own, and the frame kinds that need no redirection bitmap.
#include "platform/windows/d2d/window_direct.h"

#include "platform/windows/d2d/direct_popup.h"
#include "platform/windows/d2d/window_direct_graphics.h"

namespace d2d {

namespace {

ATOM direct_class_atom = 0;
constexpr int composition_from_version = 0x154;
constexpr uint64_t composition_setting_unset = 255;

}  // namespace

bool uses_composition_windows(uint64_t setting, int os_version) {
  return (setting == composition_setting_unset || setting != 0) && os_version >= composition_from_version;
}

window_graphics* window_direct::get_graphics() {
  if (graphics_ || !hwnd) return graphics_.ptr();
  tool::handle<window_direct_graphics> made = create_window_direct_graphics(hwnd, tri_state_true(transparency));
  if (!made) return nullptr;
  graphics_ = made.ptr();
  render_mode = graphics_->backend_kind();
  return graphics_.ptr();
}

void window_direct::set_layered_style(bool on) {
  mswin::window::set_layered_style(on);
  post_media_update();
}

void window_direct::set_transparent(bool on) {
  transparency = on ? 1 : 0;
  post_media_update();
}

bool window_direct::enable_window_frame(int mode) {
  bool done = window::enable_window_frame(mode);
  // After the base, whose saved and restored styles would undo the switch.
  if (hwnd && mode >= 0 && mode <= 4) {
    LONG ex_style = GetWindowLongW(hwnd, GWL_EXSTYLE);
    bool own_frame = mode == 1 || mode == 3 || mode == 4;
    LONG wanted = own_frame ? ex_style | WS_EX_NOREDIRECTIONBITMAP : ex_style & ~WS_EX_NOREDIRECTIONBITMAP;
    if (wanted != ex_style) SetWindowLongW(hwnd, GWL_EXSTYLE, wanted);
  }
  return done;
}

tool::handle<mswin::popup> window_direct::create_popup() { return tool::handle<mswin::popup>(new direct_popup()); }

const WCHAR* window_direct::frame_class_name() { return u"Z-QUORN-FRAME-DC"; }

bool window_direct::register_frame_class() { return register_frame_class_named(frame_class_name(), direct_class_atom); }

}  // namespace d2d
