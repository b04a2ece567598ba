// Shapes and lines of the Direct2D surface: fills and strokes with an explicit colour, the
// script shapes drawn with the state's brushes (fill first, then stroke), and dashed border
// runs whose caps make each dash and gap exactly as long as asked.
#include <cmath>
#include <cstdlib>

#include "platform/windows/d2d/graphics.h"
#include "platform/windows/d2d/path.h"

namespace d2d {

namespace {

D2D1_RECT_F shape_rect(const gool::rect& r) { return {float(r.left), float(r.top), float(r.right), float(r.bottom)}; }
D2D1_POINT_2F shape_point(gool::pointf p) { return {p.x, p.y}; }

// A failed count reads as zero and a null geometry as empty. draw_path asks this first, so an
// empty path opens no composite scope and leaves the surface as it was.
bool has_figures(ID2D1PathGeometry* g) {
  UINT32 figures = 0, segments = 0;
  return g && ((SUCCEEDED(g->GetFigureCount(&figures)) && figures > 0) ||
               (SUCCEEDED(g->GetSegmentCount(&segments)) && segments > 0));
}

}  // namespace

// Drawing with an explicit colour uses the one shared colour brush, so the state's fill, stroke
// and global alpha play no part in it.
void graphics::fill_rect_color(const gool::rect& r, gool::argb color) {
  ID2D1Brush* brush = color_brush(color);
  if (!brush) return;
  D2D1_RECT_F area = shape_rect(r);
  target_->FillRectangle(&area, brush);
}

// The type tag selects the cast, so it must agree with the object's real class. Gradients come
// from the caches, while a solid brush is made for this one call; with no brush nothing is drawn.
void graphics::fill_rect_brush(const gool::rectf& r, gool::brush* b) {
  if (!b || !target_) return;
  com::asset<ID2D1Brush> brush;
  if (b->get_type() == gool::brush::linear)
    brush = get_linear_gradient_brush(static_cast<gool::linear_brush*>(b));
  else if (b->get_type() == gool::brush::radial)
    brush = get_radial_gradient_brush(static_cast<gool::radial_brush*>(b));
  else if (b->get_type() == gool::brush::solid)
    brush = make_solid_brush(static_cast<gool::solid_brush*>(b)->color());
  if (!brush) return;
  D2D1_RECT_F area{r.left, r.top, r.right, r.bottom};
  target_->FillRectangle(&area, brush.ptr());
}

void graphics::fill_round_rect_color(const gool::rectf& r, gool::sizef radii, gool::argb color) {
  ID2D1Brush* brush = color_brush(color);
  if (!brush) return;
  D2D1_ROUNDED_RECT rr{{r.left, r.top, r.right, r.bottom}, radii.width, radii.height};
  target_->FillRoundedRectangle(&rr, brush);
}

void graphics::fill_path_color(gool::path* p, gool::argb color) {
  ID2D1Brush* brush = color_brush(color);
  ID2D1PathGeometry* g = p ? static_cast<path*>(p)->geometry() : nullptr;
  if (brush && g) target_->FillGeometry(g, brush);
}

void graphics::stroke_path_color(gool::path* p, gool::argb color, float width) {
  ID2D1Brush* brush = color_brush(color);
  ID2D1PathGeometry* g = p ? static_cast<path*>(p)->geometry() : nullptr;
  if (brush && g) target_->DrawGeometry(g, brush, width, plain_stroke_style());
}

void graphics::draw_line_color(gool::pointf start, gool::pointf end, gool::argb color, float width) {
  if (ID2D1Brush* brush = color_brush(color))
    target_->DrawLine(shape_point(start), shape_point(end), brush, width, plain_stroke_style());
}

// Makes the style at first use and keeps it in the caller's slot. It depends on neither stroke
// width nor state, so nothing has to drop it later. After a failure the slot stays empty and the
// next call tries again.
ID2D1StrokeStyle* graphics::kept_stroke_style(com::asset<ID2D1StrokeStyle>& slot, D2D1_CAP_STYLE cap) {
  if (!slot) {
    D2D1_STROKE_STYLE_PROPERTIES props{cap, cap, D2D1_CAP_STYLE_SQUARE, D2D1_LINE_JOIN_MITER, 4.0f,
                                       D2D1_DASH_STYLE_SOLID, 0.0f};
    if (ID2D1Factory* f = factory()) f->CreateStrokeStyle(&props, nullptr, 0, slot.target());
  }
  return slot.ptr();
}

ID2D1StrokeStyle* graphics::plain_stroke_style() { return kept_stroke_style(plain_stroke_style_, D2D1_CAP_STYLE_FLAT); }

// A dash of d pixels and a gap of step - d (step twice the dash unless a longer period is
// given) along a line of the given thickness: the caps add half a thickness at each end of a
// dash, so the pattern takes that off, and starts half a thickness early. A dash shorter than
// the line is thick has no room for caps and gets flat ends instead.
com::asset<ID2D1StrokeStyle> graphics::dash_run_stroke_style(float thickness, int dash, int period, int phase) {
  ID2D1Factory* f = factory();
  if (!f) return nullptr;
  // Dash 4 with period 10 leaves a gap of 6. With period 0, or one no longer than the dash, the
  // step is 8 and the gap 4.
  float step = period > dash ? float(period) : 2.0f * float(dash);
  // A dash exactly as long as the line is thick still gets caps: its pattern length is 0 and the
  // two caps alone make up the dash.
  bool capped = float(dash) >= thickness;
  float cap_part = capped ? 1.0f : 0.0f;
  // Pattern lengths count in thicknesses. Thickness 2, dash 6 and period 10 give 2 and 3, which is
  // 4 and 6 pixels; the caps add 1 pixel at each end, so 6 are painted and 4 stay open.
  float pattern[2] = {float(dash) / thickness - cap_part, (step - float(dash)) / thickness + cap_part};
  // Dashes of lines thinner than 3 get square ends, thicker ones round ends. Both kinds of cap
  // reach out by half the thickness, so the same pattern fits either.
  D2D1_CAP_STYLE cap = !capped ? D2D1_CAP_STYLE_FLAT : thickness < 3 ? D2D1_CAP_STYLE_SQUARE : D2D1_CAP_STYLE_ROUND;
  // Without a phase a capped run has the offset -0.5: the first dash begins half a thickness into
  // the line, and its cap reaches back exactly to the start.
  float offset = (phase == dash_phase_unset ? 0.0f : float(phase)) - cap_part / 2;
  D2D1_STROKE_STYLE_PROPERTIES props{D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT, cap, D2D1_LINE_JOIN_MITER, 4.0f,
                                     D2D1_DASH_STYLE_CUSTOM, offset};
  com::asset<ID2D1StrokeStyle> style;
  if (FAILED(f->CreateStrokeStyle(&props, pattern, 2, style.target()))) return nullptr;
  return style;
}

void graphics::draw_dash_run(gool::pointf from, gool::pointf to, float thickness, gool::argb color, int dash,
                             int period, int phase) {
  // The pattern divides by the thickness, so zero must stop here; a dash length of zero or less
  // has no pattern either.
  if ((color >> 24) == 0 || thickness <= 0 || dash <= 0) return;
  ID2D1Brush* brush = color_brush(color);
  if (!brush) return;
  // A null style would make Direct2D draw a solid line, so when the style can't be made the run is
  // left out.
  if (com::asset<ID2D1StrokeStyle> style = dash_run_stroke_style(thickness, dash, period, phase))
    target_->DrawLine(shape_point(from), shape_point(to), brush, thickness, style.ptr());
}

// The rectangle's width is the thickness of a line down its middle. Left 10 and right 13 give
// thickness 3 and x 11.5, which covers exactly 10 to 13; halving as an integer would shift it by
// half a pixel.
void graphics::draw_dashes_vertical(const gool::rect& r, gool::argb color, int dash, int period, int phase) {
  float a = float(std::abs(r.right - r.left));
  float x = float(r.left) + a / 2;
  draw_dash_run({x, float(r.top)}, {x, float(r.bottom)}, a, color, dash, period, phase);
}

// As for the vertical run with the axes swapped: top 20 and bottom 21 give y 20.5 and thickness 1,
// which fills just that pixel row.
void graphics::draw_dashes_horizontal(const gool::rect& r, gool::argb color, int dash, int period, int phase) {
  float a = float(std::abs(r.bottom - r.top));
  float y = float(r.top) + a / 2;
  draw_dash_run({float(r.left), y}, {float(r.right), y}, a, color, dash, period, phase);
}

void graphics::draw_line(gool::pointf start, gool::pointf end) {
  // stroke_brush is null for a missing brush or a width that is not positive, and then nothing is
  // drawn.
  if (ID2D1Brush* b = stroke_brush())
    target_->DrawLine(shape_point(start), shape_point(end), b, state_.stroke_width, current_stroke_style());
}

void graphics::ellipse(gool::pointf centre, gool::sizef radii, bool fill, bool stroke) {
  if (!target_) return;
  D2D1_ELLIPSE e{shape_point(centre), radii.width, radii.height};
  // The fill and the stroke each have a scope that closes with its block. The fill is thus
  // composed onto the surface before the stroke starts, and the stroke blends with it as with
  // anything drawn earlier. Global alpha is already in the brush's opacity, so the scope is not
  // told to fade.
  if (ID2D1Brush* b = fill ? fill_brush() : nullptr) {
    composite_scope composed(*this);
    target_->FillEllipse(&e, b);
  }
  if (ID2D1Brush* b = stroke ? stroke_brush() : nullptr) {
    composite_scope composed(*this);
    // target_ is read again inside the scope, as it may now be the offscreen target.
    target_->DrawEllipse(&e, b, state_.stroke_width, current_stroke_style());
  }
}

void graphics::rectangle(gool::pointf origin, gool::sizef sz, bool fill, bool stroke) {
  if (!target_) return;
  // Direct2D wants edges, not a size: origin (10, 10) and size 30 by 20 give right 40 and bottom
  // 30.
  D2D1_RECT_F r{origin.x, origin.y, origin.x + sz.width, origin.y + sz.height};
  if (ID2D1Brush* b = fill ? fill_brush() : nullptr) {
    composite_scope composed(*this);
    target_->FillRectangle(&r, b);
  }
  if (ID2D1Brush* b = stroke ? stroke_brush() : nullptr) {
    composite_scope composed(*this);
    target_->DrawRectangle(&r, b, state_.stroke_width, current_stroke_style());
  }
}

void graphics::draw_path(gool::path* gp, bool fill, bool stroke) {
  if (!target_ || !gp) return;
  // The cast relies on the path being this platform's own class. The geometry is fetched once, so
  // fill and stroke use the same outline.
  ID2D1PathGeometry* g = static_cast<path*>(gp)->geometry();
  if (!has_figures(g)) return;
  if (ID2D1Brush* b = fill ? fill_brush() : nullptr) {
    composite_scope composed(*this);
    target_->FillGeometry(g, b);
  }
  if (ID2D1Brush* b = stroke ? stroke_brush() : nullptr) {
    composite_scope composed(*this);
    target_->DrawGeometry(g, b, state_.stroke_width, current_stroke_style());
  }
}

}  // namespace d2d
