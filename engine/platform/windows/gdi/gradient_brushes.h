// GDI+ gradient brushes made from gradient values for a surface whose clip measures `area`:
// the gradient is stretched past the clip so that its end colours fill what lies beyond its
// own start and end, and the stops keep their places between them.
#pragma once

#include "gool/brush.h"
#include "platform/windows/gdi/gdiplus_object.h"

namespace gdi {

// A line whose start and end coincide has no direction: the last stop's colour fills it.
tool::handle<brush_object> make_linear_gradient_brush(const gool::linear_brush& b, gool::size area);
// Radii of zero draw the last stop's colour the same way.
tool::handle<brush_object> make_radial_gradient_brush(const gool::radial_brush& b, gool::size area);

}  // namespace gdi
