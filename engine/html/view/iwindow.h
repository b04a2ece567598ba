// The window-level face of every view, popup and print view: the native handle, the window
// kind, the layered and resizable settings and the client size, with the defaults that the
// back ends' windows inherit unchanged. The window layer answers the geometry operations.
#pragma once

#include <windef.h>

#include <cstdint>

#include "gool/geom.h"

namespace html {

class iwindow {
public:
  virtual ~iwindow() = default;

  // Kinds: 1 unnamed, 2 popup, 3 tool window, 4 child, 5 frame, 6 dialog, 7 print.
  void set_window_kind(int kind) { window_kind = uint8_t(kind); }
  bool is_kind_1_window() const { return window_kind == 1; }
  bool is_popup_window() const { return window_kind == 2; }
  bool is_tool_window() const { return window_kind == 3; }
  bool is_child_window() const { return window_kind == 4; }

  // The client area and the whole window on the screen.
  gool::rect get_client_rect_screen();
  virtual gool::rect get_window_rect();
  virtual gool::point get_client_origin() { return {}; }
  virtual gool::size get_client_size() { return client_size; }
  virtual gool::point get_window_position() { return {}; }
  virtual gool::size get_window_size() { return client_size; }

  // Paints the rectangle: a layered window renders its whole client area instead.
  virtual bool render_rect(HDC dc, const gool::rect& area);
  virtual bool render_to_window(const gool::rect& /*area*/) { return false; }
  virtual bool render_layered() { return false; }
  // Asks for a repaint of the rectangle; an empty one is the whole client area.
  virtual void update_rect(const gool::rect& /*area*/) {}

  // A print view answers its parent's.
  virtual HWND get_hwnd() const { return hwnd; }
  // A handle is stored and attached; null detaches a stored handle (and does nothing without).
  void set_hwnd(HWND handle);
  virtual void attach_hwnd(HWND /*handle*/) {}
  virtual void detach_hwnd(HWND /*handle*/) {}

  bool is_layered_style() const { return layered_style != 255 && layered_style != 0; }
  virtual int set_resizable(bool on) {
    resizable = on ? 1 : 0;
    return 0;
  }
  virtual bool is_resizable() { return resizable != unset_resizable && resizable != 0; }
  virtual int get_frame_type() const { return frame_type; }

  // Keeps the new client size and repaints everything.
  virtual void on_size(gool::size size);

  static constexpr int32_t unset_resizable = INT32_MIN;
  HWND hwnd = nullptr;
  uint8_t window_kind = 0;
  // 255 not set, else whether the window is layered.
  int32_t layered_style = 255;
  int32_t frame_type = 0;
  int32_t resizable = unset_resizable;
  gool::size client_size{};
};

}  // namespace html
