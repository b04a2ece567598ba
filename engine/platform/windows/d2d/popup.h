// The popup of the Direct2D back end: its cached surface over the popup window, and the paint
// of its root element at the window's origin by the owner view.
#pragma once

#include "platform/windows/d2d/window_graphics.h"
#include "platform/windows/popup.h"

namespace d2d {

class popup : public mswin::popup {
public:
  // The cached surface, else a new one; null when none can be made.
  window_graphics* get_graphics();
  bool render_to_window(const gool::rect&) override { return paint_popup(); }
  // A layered popup keeps the alpha of what it draws.
  bool render_layered() override { return paint_popup(); }
  void set_layered_style(bool on) override;
  // Paints the whole popup; false without surface, target or root.
  bool paint_popup();

private:
  tool::handle<window_graphics> graphics_;
};

}  // namespace d2d
