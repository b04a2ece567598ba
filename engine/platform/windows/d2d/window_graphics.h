// The surface of an ordinary Direct2D window: a render target over the window's handle whose
// EndDraw presents into the window. It follows every change of the client size.
#pragma once

#include <windows.h>

#include "platform/windows/d2d/graphics.h"

namespace d2d {

class window_graphics : public graphics {
public:
  explicit window_graphics(bool transparent) : graphics(transparent) {}

  // Resizes the target to a new positive size; the dirty rectangle becomes the whole area.
  void resize(gool::size size) override;
  // 3 when the target could run on hardware, else 2.
  virtual int backend_kind() const { return backend_kind_; }

private:
  friend tool::handle<window_graphics> create_window_graphics(ID2D1Factory*, HWND, bool, int);
  int backend_kind_ = 2;
  gool::size size_{};
};

// The surface over the window: software when the render mode is 2, premultiplied alpha when
// transparent; null when the target cannot be made.
tool::handle<window_graphics> create_window_graphics(ID2D1Factory* factory, HWND hwnd, bool transparent, int render_mode);

}  // namespace d2d
