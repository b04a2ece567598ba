// The GDI+ path: figures built into one GDI+ path object (even-odd unless asked otherwise),
// with the current point, the figure's start and whether a figure is open tracked here, as
// GDI+ does not report them. A move starts a new figure, so several subpaths stay apart as
// they do on Direct2D.
#pragma once

#include "gool/path.h"
#include "platform/windows/gdi/gdiplus_object.h"

namespace gdi {

class path : public gool::path {
public:
  path();
  // Takes over a native path (a clone), whose figures count as ended.
  explicit path(GpPath* adopted);
  ~path() override;
  tool::chars get_type_name() const override { return tool::chars("gool.path"); }

  using gool::path::cubic_to;
  using gool::path::line_to;
  using gool::path::move_to;

  void start_figure(gool::pointf at) override { begin_figure(at, true); }
  void move_to(gool::pointf at) override;
  void line_to(gool::pointf to) override;
  // The GDI+ box of an arc is one pixel smaller than its diameter.
  void arc_segment(gool::pointf centre, gool::sizef radii, float start, float sweep) override;
  void close_figure() override;
  bool is_figure_open() const override { return figure_open_; }
  gool::pointf get_last_point() const override { return current_; }
  void set_current_point(gool::pointf at) override { current_ = at; }
  void cubic_to(gool::pointf end, gool::pointf control1, gool::pointf control2) override;
  void reset() override;
  void set_even_odd(bool on) override;
  gool::rectf get_bounds() override;
  bool fill_contains(gool::pointf at) override;

  // Closes an open figure with a segment back to its start, then begins one at the point.
  void begin_figure(gool::pointf at, bool filled);
  // Leaves the open figure open (no closing segment); nothing while the path is empty.
  void close_path();
  // A rounded rectangle moved by half a pixel, so that its outline lies on pixel centres.
  void add_rounded_rect_at_pixel_centre(gool::pointf origin, gool::sizef size, const gool::sizef radii[4]);

  GpPath* native() const { return path_; }
  bool check(Gdiplus::Status status) {
    if (status != Gdiplus::Ok) last_status = status;
    return status == Gdiplus::Ok;
  }
  Gdiplus::Status last_status = Gdiplus::Ok;

  static void* operator new(size_t size) { return GdipAlloc(size); }
  static void operator delete(void* block) { GdipFree(block); }

private:
  // A segment needs a figure: one begins at the current point when none is open.
  void ensure_figure();

  GpPath* path_ = nullptr;
  bool empty_ = true;
  bool figure_open_ = false;
  bool figure_filled_ = true;
  gool::pointf figure_start_{};
  gool::pointf current_{};
};

}  // namespace gdi
