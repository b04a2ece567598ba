// Composition windows of the Direct2D back end: their surface is a composition surface (no
// layered painting), their backdrop is the system's backdrop type with the dark mode of its
// material, and their popups paint through composition too.
#pragma once

#include "platform/windows/d2d/window.h"

namespace d2d {

class window_direct : public window {
public:
  using window::window;

  window_graphics* get_graphics() override;
  // The composition surface has per-pixel alpha of its own: a layered setting paints as usual.
  bool render_layered() override { return render_to_window({}); }
  void set_layered_style(bool on) override;
  void set_transparent(bool on) override;
  // Frame kinds that draw their own frame (1, 3, 4) go without the redirection bitmap.
  bool enable_window_frame(int mode) override;
  // The system backdrop of the material and its source, the dark mode of dark materials, and
  // the frame extended into the client area for the extended frame kind (window_direct_backdrop.cpp).
  void set_blur_behind(int value) override;
  // A faint white while active over a material the system draws, else transparent.
  void clear_frame_background(ID2D1RenderTarget* target) override;
  tool::handle<mswin::popup> create_popup() override;

  // The frame class: "Z-QUORN-FRAME-DC", registered on first use.
  static const WCHAR* frame_class_name();
  static bool register_frame_class();
};

// Whether frames and dialogs are composition windows: the composition-window setting (255 not
// set) allows them and the system is Windows 11 build 22621 or later (`os_version`: the code
// of tool::get_os_version).
bool uses_composition_windows(uint64_t setting, int os_version);

using direct_frame_window = mswin::frame<window_direct>;
using direct_dialog_window = mswin::dialog<window_direct>;

}  // namespace d2d
