// The surface of a layered Direct2D window: a GDI-compatible render target bound to a 32-bit
// DIB section of the client size, whose pixels go to UpdateLayeredWindow through the target's
// GDI interop.
#pragma once

#include "gool/dib32.h"
#include "platform/windows/d2d/window_graphics.h"

namespace d2d {

class layered_window_graphics_hdc : public window_graphics {
public:
  // `software`: a software target is asked for (every render mode below 3).
  explicit layered_window_graphics_hdc(bool software)
      : window_graphics(true), type_(software ? requested_software : requested_default) {}

  // A new section only when the size really changes; the target is made on the first call.
  void resize(gool::size size) override;
  int backend_kind() const override { return type_ == made_hardware ? 3 : 2; }

private:
  static constexpr int requested_default = 0, requested_software = 1, made_hardware = 2;
  // Before the target: what was asked for; after: made_hardware or requested_software.
  int type_;
  tool::handle<gool::dib32> dib_;
};

}  // namespace d2d
