// Popups of composition windows.
#include "platform/windows/d2d/direct_popup.h"

#include "platform/windows/d2d/backdrop.h"
#include "platform/windows/d2d/window_direct_graphics.h"
#include "platform/windows/window.h"

namespace d2d {

namespace {

constexpr int corners_small = 2, corners_round = 3;

}  // namespace

window_graphics* direct_popup::get_graphics() {
  // Before the native window exists this returns null and caches nothing, so a later call can
  // still create the surface.
  if (graphics_ || !hwnd) return graphics_.ptr();
  graphics_ = create_window_direct_graphics(hwnd, is_layered_style() || mswin::window::tri_state_true(transparency)).ptr();
  return graphics_.ptr();
}

bool direct_popup::set_blur_behind(int value) {
  if (!mswin::popup::set_blur_behind(value)) return false;
  apply_accent(hwnd, value ? accent_acrylic : accent_none);
  if (value) transparency = 1;
  update_rect({});
  return true;
}

void direct_popup::attach_frame(html::element* e, uint8_t kind, uint8_t variant) {
  mswin::window* w = owner();
  // The owner's source bits are dropped because a popup framed below always takes its backdrop
  // from the windows behind: 0x212 becomes 0x012, then 0x112. Without an element or owner the
  // value starts at 0, and if no frame matches, set_blur_behind receives 0 and removes the accent.
  int value = (e && w ? w->get_blur_behind() : 0) & ~blur_source_bits;
  if (kind == 1 && variant == 4) {
    set_window_corners(corners_small);
    value |= blur_source_windows;
  } else if (kind == 2 && variant != 0) {
    set_window_corners(corners_round);
    value |= blur_source_windows;
  }
  set_blur_behind(value);
}

}  // namespace d2d
