// CSS gradients of the computed style as device brushes for one box: linear and radial
// geometry in device pixels, and the stops in the order they were written.
#pragma once

#include "gool/brush.h"
#include "gool/geom.h"
#include "html/css/gradient.h"

namespace html {

class element;
class view;

// The gradient line's two ends as (x1, y1, x2, y2).
struct gradient_line {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Null for a gradient that is neither linear nor radial; lengths convert with the view's
// resolution, percentages against the box.
tool::handle<gool::brush> make_gradient_brush(view* v, const gool::rectf& box, element* e, const gradient& g);
tool::handle<gool::linear_brush> make_linear_brush(view* v, const gool::rectf& box, element* e, const linear_gradient& g);
tool::handle<gool::radial_brush> make_radial_brush(view* v, const gool::rectf& box, element* e, const radial_gradient& g);

// Each stop as (resolved colour, position), unsorted and unclamped.
void add_gradient_stops(gool::gradient_brush& brush, const gradient& g);

// The line through the box centre at the angle (radians) that reaches the corners.
gradient_line gradient_line_centered(const gool::rectf& box, float angle);
// The line from start at the angle to the projection of the corner it points to.
gradient_line gradient_line_from(const gool::rectf& box, float angle, gool::pointf start);

}  // namespace html
