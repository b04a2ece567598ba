// The backdrop of a Direct2D window: any blur-behind value asks the system for its blur-behind
// accent, none for no accent. The accent is given only when it changes; the surface is made
// again for the new backdrop.
#include "html/view/view_batch.h"
#include "platform/windows/d2d/window.h"
#include "platform/windows/system_functions.h"

namespace d2d {

namespace {

constexpr DWORD accent_policy_attribute = 19;  // WCA_ACCENT_POLICY
constexpr int32_t accent_none = 0, accent_blur_behind = 3;

// The accent policy: state, flags, gradient colour, animation id.
struct accent_policy {
  DWORD state, flags, gradient, animation;
};

void apply_accent(HWND hwnd, int32_t state) {
  auto& set_attribute = mswin::system_functions::set_window_composition_attribute();
  if (!hwnd || !set_attribute.bind()) return;
  accent_policy policy{DWORD(state), 0, 0, 0};
  WINDOWCOMPOSITIONATTRIBDATA data{accent_policy_attribute, &policy, sizeof policy};
  set_attribute(hwnd, &data);
}

}  // namespace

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
