// The surface of composition windows and their popups: a device context drawing into a target
// bitmap, which each finished paint copies into a composition surface shown in the window. The
// composition surface and the bitmap only grow.
#pragma once

#include <d2d1_1.h>
#include <dcomp.h>

#include "platform/windows/d2d/window_graphics.h"

namespace d2d {

class window_direct_graphics : public window_graphics {
public:
  explicit window_direct_graphics(bool transparent) : window_graphics(transparent) {}

  // A larger size grows the composition surface and the target bitmap; a smaller one keeps them.
  void resize(gool::size size) override;
  // After a paint: the target bitmap is presented through the composition surface.
  void unwind_all() override;
  int backend_kind() const override { return kind_; }

private:
  friend tool::handle<window_direct_graphics> create_window_direct_graphics(HWND hwnd, bool transparent);
  // A new target bitmap of the remembered size, set as the device context's target.
  bool make_target_bitmap();
  int kind_ = 2;
  gool::size size_{};
  // Released last to first: the bitmap, the surface, the visual, the window's target, the device.
  com::asset<IDCompositionDesktopDevice> device_;
  com::asset<IDCompositionTarget> window_target_;
  com::asset<IDCompositionVisual> visual_;
  com::asset<IDCompositionVirtualSurface> surface_;
  com::asset<ID2D1Bitmap1> bitmap_;
};

// The composition surface of the window's client size; null without the application's
// Direct2D or composition device, or when a step fails.
tool::handle<window_direct_graphics> create_window_direct_graphics(HWND hwnd, bool transparent);

}  // namespace d2d
