// The backdrop of a Direct2D window: any blur-behind value asks the system for its blur-behind
// accent, none for no accent. The accent is given only when it changes; the surface is made
// again for the new backdrop.
#include "html/view/view_batch.h"
#include "platform/windows/d2d/backdrop.h"
#include "platform/windows/d2d/window.h"

namespace d2d {

void window::set_blur_behind(int value) {
  if (value == get_blur_behind()) return;
  mswin::window::set_blur_behind(value);
  int32_t accent = value ? accent_blur_behind : accent_none;
  if (accent == applied_accent) return;
  html::view_batch batch(this);
  applied_accent = accent;
  apply_accent(hwnd, accent);
  graphics_.reset();
}

}  // namespace d2d
