// The Direct2D surface that draws through a Windows device context (GDI-compatible painting of
// windows and popups): a software DC render target bound to the context's rectangle. Its
// creator begins and ends drawing.
#pragma once

#include <windows.h>

#include "platform/windows/d2d/graphics.h"

namespace d2d {

class dc_graphics : public graphics {
public:
  // Without a target (every operation then does nothing) when none can be made or bound.
  dc_graphics(ID2D1Factory* factory, HDC dc, const RECT& area);
};

}  // namespace d2d
