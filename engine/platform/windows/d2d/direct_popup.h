// The popup of a composition window: it paints through a composition surface with per-pixel
// alpha (a layered setting changes no window style), and its backdrop is the system's acrylic.
#pragma once

#include "platform/windows/d2d/popup.h"

namespace d2d {

class direct_popup : public popup {
public:
  window_graphics* get_graphics() override;
  bool render_layered() override { return paint_popup(); }
  void set_layered_style(bool on) override { layered_style = on ? 1 : 0; }
  // Any blur-behind value asks for the acrylic accent and makes the popup transparent.
  bool set_blur_behind(int value) override;
  // The owner's material with the frame's corners: kind 1 variant 4 small rounding, kind 2
  // with any variant rounding, both from the windows behind.
  void attach_frame(html::element* e, uint8_t kind, uint8_t variant) override;
};

}  // namespace d2d
