// A vector path. The back ends implement the primitives (figures, lines and elliptical arc
// segments); the compound figures the painting code needs are built here from them: elliptical
// arcs split into quarter segments, the canvas tangent arc and the rounded rectangle.
#pragma once

#include <atomic>

#include "gool/geom.h"
#include "tool/handle_word.h"
#include "tool/resource.h"
#include "tool/script_expando.h"
#include "tool/text/slice.h"

namespace gool {

class path : public tool::resource_x<path>, public tool::handle_word, public tool::script_expando_interface {
public:
  // Scripts reach a path through the wrapper the script runtime installs with its Path class;
  // without one a path has no script object.
  using script_wrapper = bool (*)(JSContext* ctx, path* p, JSValue* out);
  static std::atomic<script_wrapper> script_wrap;
  bool query_by_type_name(tool::chars name, void** out) override;
  bool get_script_object(JSContext* ctx, JSValue* out) override {
    script_wrapper wrap = script_wrap.load();
    return wrap && wrap(ctx, this, out);
  }

  virtual void start_figure(pointf at) = 0;
  virtual void move_to(pointf at) = 0;
  virtual void line_to(pointf to) = 0;
  // One elliptical arc about centre from angle start (radians) through sweep; the figure is
  // expected to stand at the arc's start point already.
  virtual void arc_segment(pointf centre, sizef radii, float start, float sweep) = 0;
  virtual void close_figure() = 0;
  virtual bool is_figure_open() const = 0;
  virtual pointf get_last_point() const = 0;
  virtual void cubic_to(pointf end, pointf control1, pointf control2) = 0;
  // Raised to the cubic of the same curve unless the back end has its own.
  virtual void quadratic_to(pointf end, pointf control);
  // An SVG elliptical arc from the last point, as cubic segments unless the back end has its
  // own; rotation in radians.
  virtual void arc_to(pointf end, sizef radii, float rotation, bool large_arc, bool sweep, bool relative);
  // Empties the path.
  virtual void reset() = 0;
  // Fill rule: even-odd when true (a figure inside another cuts a hole), non-zero when false.
  virtual void set_even_odd(bool on) = 0;
  virtual rectf get_bounds() = 0;
  // Places the current point without adding a segment.
  virtual void set_current_point(pointf at) = 0;
  // True when the point lies in the area the path fills, by its fill rule.
  virtual bool fill_contains(pointf at) = 0;
  // One closed filled figure around the rectangle.
  virtual void add_rect(const rectf& r);
  // 1 when the point lies on the path's stroke of that width, 0 when not, 255 when the back end
  // cannot tell.
  virtual int stroke_contains(pointf, float) { return 255; }
  // A new path for the area of this one combined with the other's (null stands for no area);
  // null when the back end cannot combine them.
  enum combine_mode : int { combine_union = 0, combine_intersect = 1, combine_xor = 2, combine_exclude = 3 };
  virtual tool::handle<path> combine(combine_mode, path*) { return nullptr; }

  // The relative forms add the current point to every point they are given.
  void move_to(pointf at, bool relative);
  void line_to(pointf to, bool relative);
  // A line to x (or y) at the current point's other coordinate; relative, a line by x (or y).
  void horizontal_line_to(float x, bool relative);
  void vertical_line_to(float y, bool relative);
  void quadratic_to(pointf end, pointf control, bool relative);
  void cubic_to(pointf end, pointf control1, pointf control2, bool relative);
  // One closed filled figure through the points, filled by the rule of the flag; nothing for
  // no points.
  void add_polygon(tool::slice<pointf> points, bool even_odd);
  // Two closed filled figures, the first then the second, filled even-odd, so that one inside
  // the other cuts a hole; nothing when the first has no points.
  void add_polygon_pair(tool::slice<pointf> first, tool::slice<pointf> second);

  void add_arc(pointf centre, sizef radii, float start, float sweep);
  void tangent_arc_to(pointf point1, pointf point2, float radius);
  // Corner radii in the order top-left, top-right, bottom-right, bottom-left.
  void add_rounded_rect(pointf origin, sizef size, const sizef radii[4]);
  // Resets the path and fills it from a line of path data for a box of that size at that
  // origin; true when the figures depend on the box. A syntax error keeps what was added
  // before it and answers false.
  bool parse_box_path(tool::chars data, size box, point origin);
  // Appends the figures of SVG path data; true when the whole text was read. What was added
  // before an error stays.
  bool parse_svg_path(tool::wchars data);
};

// Skips white space and commas, then reads one number into out (0 when there is none); true
// when a finite number was read. The SVG root reads its viewbox with it.
bool svg_scan_number(tool::wchars& s, float& out);

}  // namespace gool
