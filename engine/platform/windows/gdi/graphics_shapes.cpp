// Shapes and lines of the GDI+ surface: fills and strokes in an explicit colour with brushes
// and pens made for the one call, the script shapes drawn with the state's fill and pen (fill
// first, then outline), and dashed border runs spread evenly so that both ends are covered.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/windows/gdi/graphics.h"
#include "platform/windows/gdi/path.h"
#include "tool/format/saturate.h"

namespace gdi {

namespace {

tool::handle<brush_object> color_brush(gool::argb color) {
  tool::handle<brush_object> b(new brush_object);
  b->check(GdipCreateSolidFill(color, b->slot()));
  return b;
}

tool::handle<pen_object> color_pen(gool::argb color, float width) {
  tool::handle<brush_object> b = color_brush(color);
  tool::handle<pen_object> p(new pen_object);
  if (b->get()) p->check(GdipCreatePen2(b->get(), width, Gdiplus::UnitWorld, p->slot()));
  return p;
}

// Antialiasing on for one drawing, then back as it was.
class antialiased_scope {
public:
  explicit antialiased_scope(gool::graphics& g) : g_(g), was_(g.set_antialiasing(true)) {}
  ~antialiased_scope() { g_.set_antialiasing(was_); }
  antialiased_scope(const antialiased_scope&) = delete;
  antialiased_scope& operator=(const antialiased_scope&) = delete;

private:
  gool::graphics& g_;
  bool was_;
};

}  // namespace

template <class Fill, class Outline>
void graphics::draw_shape(bool fill, bool stroke, Fill fill_with, Outline outline_with) {
  if (!target() || (!fill_usable() && !stroke_usable())) return;
  if (fill && fill_usable()) check(fill_with(state_.fill_brush->get()));
  if (GpPen* pen = stroke ? current_pen() : nullptr) check(outline_with(pen));
}

void graphics::fill_rect_color(const gool::rect& r, gool::argb color) {
  tool::handle<brush_object> b = color_brush(color);
  if (!target() || !b->get()) return;
  Gdiplus::Rect area = gdiplus_rect(r);
  check(GdipFillRectangleI(target(), b->get(), area.X, area.Y, area.Width, area.Height));
}

void graphics::fill_rect_brush(const gool::rectf& r, gool::brush* value) {
  tool::handle<brush_object> b = gradient_brush_of(value);
  if (!target() || !b || !b->get()) return;
  Gdiplus::Rect area = gdiplus_rect({tool::saturate_int32(r.left), tool::saturate_int32(r.top),
                                      tool::saturate_int32(r.right), tool::saturate_int32(r.bottom)});
  check(GdipFillRectangleI(target(), b->get(), area.X, area.Y, area.Width, area.Height));
}

// Four quarter arcs of the corner size, each flush with its corner, then the top edge between
// the two top arcs.
void graphics::fill_round_rect_color(const gool::rectf& r, gool::sizef radii, gool::argb color) {
  tool::handle<brush_object> b = color_brush(color);
  if (!target() || !b->get()) return;
  float w = std::min(radii.width, std::fabs(r.right - r.left)), h = std::min(radii.height, std::fabs(r.bottom - r.top));
  path p;
  GpPath* native = p.native();
  p.check(GdipAddPathArc(native, r.right - w, r.top, w, h, 270, 90));
  p.check(GdipAddPathArc(native, r.right - w, r.bottom - h, w, h, 0, 90));
  p.check(GdipAddPathArc(native, r.left, r.bottom - h, w, h, 90, 90));
  p.check(GdipAddPathArc(native, r.left, r.top, w, h, 180, 90));
  float half = float(tool::saturate_int32(w) / 2);
  p.check(GdipAddPathLine(native, r.left + half, r.top, r.right - half, r.top));
  antialiased_scope smooth(*this);
  check(GdipFillPath(target(), b->get(), native));
}

void graphics::fill_path_color(gool::path* p, gool::argb color) {
  tool::handle<brush_object> b = color_brush(color);
  if (!target() || !p || !b->get()) return;
  antialiased_scope smooth(*this);
  check(GdipFillPath(target(), b->get(), static_cast<path*>(p)->native()));
}

void graphics::fill_path_image(gool::path* p, gool::image* img) {
  tool::handle<brush_object> b = target() && p ? texture_brush(img) : nullptr;
  if (b) check(GdipFillPath(target(), b->get(), static_cast<path*>(p)->native()));
}

void graphics::stroke_path_color(gool::path* p, gool::argb color, float width) {
  tool::handle<pen_object> pen = color_pen(color, width);
  if (!target() || !p || !pen->get()) return;
  antialiased_scope smooth(*this);
  check(GdipDrawPath(target(), pen->get(), static_cast<path*>(p)->native()));
}

void graphics::draw_line_color(gool::pointf start, gool::pointf end, gool::argb color, float width) {
  tool::handle<pen_object> pen = color_pen(color, float(tool::saturate_int32(width)));
  if (!target() || !pen->get()) return;
  check(GdipDrawLine(target(), pen->get(), start.x, start.y, end.x, end.y));
}

// The dashes are spread evenly: the first at the run's start, the last ending at its end, and n
// between them from one step in, the spare length over n spaces giving each space spare / n and
// the last spare % n of them one more. Only those in sight are made, so a run of any length costs
// what the clip shows of it.
void graphics::draw_dashes(const gool::rect& r, gool::argb color, int thickness, int step, bool vertical) {
  if ((color >> 24) == 0 || thickness <= 0 || step <= 0 || !target()) return;
  Gdiplus::Rect area = gdiplus_rect(r), sight{0, 0, 0, 0};
  if (!check(GdipGetClipBoundsI(target(), &sight))) return;
  int from = vertical ? r.top : r.left, to = vertical ? r.bottom : r.right, length = vertical ? area.Height : area.Width;
  int across = vertical ? r.left : r.top, width = vertical ? area.Width : area.Height;
  int64_t sight_from = vertical ? sight.Y : sight.X, sight_to = sight_from + (vertical ? sight.Height : sight.Width);
  std::vector<Gdiplus::Rect> dashes;
  auto add = [&](int64_t along) {
    if (along + thickness <= sight_from || along >= sight_to) return;
    int at = tool::clamp_int32(along);
    dashes.push_back(vertical ? Gdiplus::Rect{across, at, width, thickness} : Gdiplus::Rect{at, across, thickness, width});
  };
  // Rectangles are exclusive at their far end: the last dash ends there.
  add(from);
  int64_t spare = int64_t(length) - thickness - step;
  if (spare >= step) {
    int64_t n = spare / step, space = spare / n, wider_from = n - spare % n;
    auto dash = [&](int64_t j) { return int64_t(from) + step + space * j + std::max<int64_t>(0, j - wider_from); };
    // The first in sight, by halving, then each until one is past the sight.
    int64_t j = 0;
    for (int64_t hi = n; j < hi;) {
      int64_t mid = j + (hi - j) / 2;
      if (dash(mid) + thickness <= sight_from) j = mid + 1;
      else hi = mid;
    }
    for (; j < n && dash(j) < sight_to; ++j) add(dash(j));
  }
  if (length > thickness) add(int64_t(to) - thickness);
  tool::handle<brush_object> b = color_brush(color);
  if (b->get() && !dashes.empty()) check(GdipFillRectanglesI(target(), b->get(), dashes.data(), INT(dashes.size())));
}

// The dash is the length of each piece along the run; a piece starts every period (twice the
// dash unless longer).
void graphics::draw_dashes_vertical(const gool::rect& r, gool::argb color, int dash, int period, int) {
  draw_dashes(r, color, dash, period > dash ? period : tool::clamp_int32(2 * int64_t(dash)), true);
}

void graphics::draw_dashes_horizontal(const gool::rect& r, gool::argb color, int dash, int period, int) {
  draw_dashes(r, color, dash, period > dash ? period : tool::clamp_int32(2 * int64_t(dash)), false);
}

void graphics::draw_line(gool::pointf start, gool::pointf end) {
  if (GpPen* pen = target() ? current_pen() : nullptr) check(GdipDrawLine(target(), pen, start.x, start.y, end.x, end.y));
}

void graphics::ellipse(gool::pointf c, gool::sizef radii, bool fill, bool stroke) {
  float x = c.x - radii.width, y = c.y - radii.height, w = std::fabs(2 * radii.width), h = std::fabs(2 * radii.height);
  draw_shape(
      fill, stroke, [&](GpBrush* b) { return GdipFillEllipse(target(), b, x, y, w, h); },
      [&](GpPen* p) { return GdipDrawEllipse(target(), p, x, y, w, h); });
}

// Without a fill the outline is the open arc, not the pie's.
void graphics::arc(gool::pointf c, gool::sizef radii, float start, float sweep, bool stroke, bool fill) {
  float x = c.x - radii.width, y = c.y - radii.height, w = std::fabs(2 * radii.width), h = std::fabs(2 * radii.height);
  float a = start * degrees_per_radian, s = sweep * degrees_per_radian;
  bool pie = fill && fill_usable();
  draw_shape(
      fill, stroke, [&](GpBrush* b) { return GdipFillPie(target(), b, x, y, w, h, a, s); },
      [&](GpPen* p) { return pie ? GdipDrawPie(target(), p, x, y, w, h, a, s) : GdipDrawArc(target(), p, x, y, w, h, a, s); });
}

void graphics::rectangle(gool::pointf origin, gool::sizef sz, bool fill, bool stroke) {
  float x = origin.x + 0.5f, y = origin.y + 0.5f;
  draw_shape(
      fill, stroke, [&](GpBrush* b) { return GdipFillRectangle(target(), b, x, y, sz.width, sz.height); },
      [&](GpPen* p) { return GdipDrawRectangle(target(), p, x, y, sz.width, sz.height); });
}

void graphics::draw_path(gool::path* gp, bool fill, bool stroke) {
  if (!gp) return;
  GpPath* native = static_cast<path*>(gp)->native();
  draw_shape(
      fill, stroke, [&](GpBrush* b) { return GdipFillPath(target(), b, native); },
      [&](GpPen* p) { return GdipDrawPath(target(), p, native); });
}

}  // namespace gdi
