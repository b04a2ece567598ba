// The accent a window asks of the system and the tints painted over the system's backdrop.
#include "platform/windows/d2d/backdrop.h"

#include "platform/windows/system_functions.h"

namespace d2d {

namespace {

constexpr DWORD accent_policy_attribute = 19;  // WCA_ACCENT_POLICY

// The accent policy: state, flags, gradient colour, animation id.
struct accent_policy {
  DWORD state, flags, gradient, animation;
};

D2D1_COLOR_F grey(int level, int alpha) {
  float g = float(level) / 255.0f;
  return {g, g, g, float(alpha) / 255.0f};
}

}  // namespace

void apply_accent(HWND hwnd, int32_t state) {
  auto& set_attribute = mswin::system_functions::set_window_composition_attribute();
  if (!hwnd || !set_attribute.bind()) return;
  accent_policy policy{DWORD(state), 0, 0, 0};
  WINDOWCOMPOSITIONATTRIBDATA data{accent_policy_attribute, &policy, sizeof policy};
  set_attribute(hwnd, &data);
}

D2D1_COLOR_F backdrop_tint(int blur_behind, uint8_t dark_alpha) {
  switch (blur_behind & 0xFF) {
    case 0x01: return grey(229, 200);
    case 0x02: return grey(36, dark_alpha);
    case 0x11: return grey(255, 179);
    case 0x12: return grey(0, 179);
    default: return grey(255, 0);
  }
}

}  // namespace d2d
