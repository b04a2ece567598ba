// The Direct2D path: figures accumulated in a path geometry through an open sink, the current
// point tracked here (sinks do not report it), the sink closed whenever the geometry is used,
// and a closed path reopened by streaming it into a new geometry.
#pragma once

#include <d2d1.h>

#include "gool/path.h"
#include "tool/os/com_asset.h"

namespace d2d {

class path : public gool::path {
public:
  tool::chars get_type_name() const override { return tool::chars("gool.path"); }

  using gool::path::cubic_to;
  using gool::path::line_to;
  using gool::path::move_to;

  void start_figure(gool::pointf at) override { begin_figure(at, true); }
  void move_to(gool::pointf at) override { begin_figure(at, true); }
  void line_to(gool::pointf to) override;
  void arc_segment(gool::pointf centre, gool::sizef radii, float start, float sweep) override;
  void close_figure() override;
  bool is_figure_open() const override { return figure_open_; }
  gool::pointf get_last_point() const override { return current_; }
  void set_current_point(gool::pointf at) override { current_ = at; }

  void begin_figure(gool::pointf at, bool filled);
  void cubic_to(gool::pointf end, gool::pointf control1, gool::pointf control2) override;
  // A closed filled figure around the rectangle; a path of exactly one such figure is
  // remembered as that rectangle.
  void add_rect(const gool::rectf& r) override;
  // Fill rule: even-odd when true, non-zero when false.
  void set_even_odd(bool on) override;
  void reset() override;
  // Ends any open figure and completes the geometry.
  void close_path();

  // The completed geometry; null when none could be made.
  ID2D1PathGeometry* geometry();
  bool fill_contains(gool::pointf p) override;
  // 1 inside a stroke of that width, 0 outside, 255 when the test fails.
  int stroke_contains(gool::pointf p, float width) override;
  gool::rectf get_bounds() override;
  // A new path holding the combination of the two (mode: union, intersect, xor, exclude).
  tool::handle<path> combine(D2D1_COMBINE_MODE mode, path* other);
  // The same over any path: one of another back end stands for no area.
  tool::handle<gool::path> combine(combine_mode mode, gool::path* other) override;
  // The one rectangle this path is made of, when it is.
  bool is_single_rect(gool::rectf& r) const {
    if (single_rect_) r = rect_;
    return single_rect_;
  }

private:
  ID2D1GeometrySink* open_sink();
  void end_open_figure();
  void segment_added() { single_rect_ = false; }

  com::asset<ID2D1PathGeometry> geometry_;
  com::asset<ID2D1GeometrySink> sink_;
  bool closed_ = false;
  bool figure_open_ = false;
  bool even_odd_ = false;
  gool::pointf figure_start_{};
  gool::pointf current_{};
  bool single_rect_ = false;
  gool::rectf rect_{};
};

}  // namespace d2d
