// The backdrop of a composition window: the system draws the material behind the window
// (DWMWA_SYSTEMBACKDROP_TYPE: 1 none, 3 from the windows behind, 4 from the desktop), in dark
// mode for the dark materials; the window paints only a faint white over it while active.
#include "html/view/view_batch.h"
#include "platform/windows/d2d/backdrop.h"
#include "platform/windows/d2d/window_direct.h"
#include "platform/windows/system_functions.h"

namespace d2d {

namespace {

constexpr DWORD dark_mode_attribute = 20;  // DWMWA_USE_IMMERSIVE_DARK_MODE
constexpr DWORD backdrop_attribute = 38;   // DWMWA_SYSTEMBACKDROP_TYPE
constexpr DWORD backdrop_none = 1, backdrop_behind = 3, backdrop_desktop = 4;
constexpr int extended_frame = 4;

void set_dwm_value(HWND hwnd, DWORD attribute, DWORD value) {
  auto& set_attribute = mswin::system_functions::dwm_set_window_attribute();
  if (hwnd && set_attribute.bind()) set_attribute(hwnd, attribute, &value, sizeof value);
}

DWORD backdrop_of(int blur_behind) {
  if (!(blur_behind & blur_material_bits)) return backdrop_none;
  return (blur_behind & blur_source_bits) == blur_source_desktop ? backdrop_desktop : backdrop_behind;
}

bool faint_while_active(int blur_behind) {
  switch (blur_behind) {
    case 0x101: case 0x102: case 0x111: case 0x112:
    case 0x201: case 0x202: case 0x211: case 0x212: return true;
    default: return false;
  }
}

}  // namespace

void window_direct::set_blur_behind(int value) {
  if (value == get_blur_behind()) return;
  mswin::window::set_blur_behind(value);
  html::view_batch batch(this);
  set_dwm_value(hwnd, backdrop_attribute, backdrop_of(value));
  set_dwm_value(hwnd, dark_mode_attribute, (value & blur_material_bits) == blur_material_dark ? 1 : 0);
  extend_frame_into_client_area(get_window_controls_mode() == extended_frame);
  if (value) transparency = 1;
}

void window_direct::clear_frame_background(ID2D1RenderTarget* target) {
  float alpha = is_active_window() && faint_while_active(get_blur_behind()) ? 32.0f / 255.0f : 0.0f;
  D2D1_COLOR_F tint{1, 1, 1, alpha};
  target->Clear(&tint);
}

}  // namespace d2d
