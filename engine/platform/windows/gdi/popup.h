// The popup of the GDI+ back end: the owner view draws the popup's element with its effects
// box at the popup window's origin, straight into the paint device context or, when layered,
// into a premultiplied picture shown through UpdateLayeredWindow.
#pragma once

#include "platform/windows/gdi/graphics.h"
#include "platform/windows/popup.h"

namespace gdi {

class popup : public mswin::popup {
public:
  bool render_rect(HDC dc, const gool::rect& area) override;
  // The rectangle (the whole client area when empty) on the device context; false when no
  // surface can be made over it.
  bool render_to_dc(HDC dc, const gool::rect& area);
  // False, and no layered update, without an element or with an empty size.
  bool render_layered() override;

private:
  // Draws the element onto the surface as the owner view's current one.
  void draw_element(graphics* surface);
};

}  // namespace gdi
