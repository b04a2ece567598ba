// A vector path. The back ends implement the primitives (figures, lines and elliptical arc
// segments); the compound figures the painting code needs are built here from them: elliptical
// arcs split into quarter segments, the canvas tangent arc and the rounded rectangle.
#pragma once

#include "gool/geom.h"
#include "tool/resource.h"

namespace gool {

class path : public tool::resource_x<path> {
public:
  virtual void start_figure(pointf at) = 0;
  virtual void move_to(pointf at) = 0;
  virtual void line_to(pointf to) = 0;
  // One elliptical arc about centre from angle start (radians) through sweep; the figure is
  // expected to stand at the arc's start point already.
  virtual void arc_segment(pointf centre, sizef radii, float start, float sweep) = 0;
  virtual void close_figure() = 0;
  virtual bool is_figure_open() const = 0;
  virtual pointf get_last_point() const = 0;

  void add_arc(pointf centre, sizef radii, float start, float sweep);
  void tangent_arc_to(pointf point1, pointf point2, float radius);
  // Corner radii in the order top-left, top-right, bottom-right, bottom-left.
  void add_rounded_rect(pointf origin, sizef size, const sizef radii[4]);
};

}  // namespace gool
