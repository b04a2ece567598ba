// Borders: box shadows first, then the border as a stroked border shape, a rounded ring (one
// fill, or one clipped fill per side colour) or straight sides (rectangles and dash runs); and
// the rounded-box path that backgrounds and clipping share.
#include <algorithm>
#include <cstdlib>

#include "gool/graphics.h"
#include "gool/path.h"
#include "gool/path_image.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/paint/box_paint.h"
#include "html/paint/box_shadow.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

// Only these values get their own treatment. Any other set code counts as a border, and the
// straight sides paint it as a solid rectangle.
enum border_style_code : int32_t { border_none = 0, border_dotted = 2, border_dashed = 3 };

// The four corners' radii for the box (top-left, top-right, bottom-right, bottom-left), square
// where the mask leaves a corner out; false when no corner is rounded.
bool border_radii(const style& s, view* v, element* e, gool::size box, corner_radius (&r)[4],
                  uint8_t corners = style::all_corners) {
  return s.resolve_corner_radii(v, e, r[0], r[1], r[2], r[3], box, corners);
}

// A side without its own colour takes the style's text colour, and the choice is made before
// resolving, so the result is plain ARGB whose top byte callers can test for transparency.
gool::argb border_side_color(const style& s, int side) {
  return gool::resolve_color(s.border_color[side] == gool::color_unset ? s.color : s.border_color[side]);
}

// Converts edges to the corner and size that the path call takes. The figure is appended, so a
// second call on the same path adds a second outline.
void border_add_rounded(gool::path& p, gool::rectf r, const gool::sizef (&radii)[4]) {
  p.add_rounded_rect({r.left, r.top}, {r.right - r.left, r.bottom - r.top}, radii);
}

// A closed four-cornered figure.
tool::handle<gool::path> border_quad(gool::graphics* gx, const gool::pointf (&q)[4]) {
  tool::handle<gool::path> p = gx->create_path();
  if (!p) return nullptr;
  p->move_to(q[0]);
  for (int i = 1; i < 4; ++i) p->line_to(q[i]);
  p->close_figure();
  return p;
}

// Paints the border as the area between two rounded boxes in one path. Widths run left, top,
// right, bottom while corners run clockwise from top-left, so the side_x and side_y tables pair
// each corner with its two adjacent widths.
void border_ring(const style& s, gool::graphics* gx, const gool::rect& box, const int widths[4],
                 const corner_radius (&outer)[4]) {
  const int &bl = widths[0], &bt = widths[1], &br = widths[2], &bb = widths[3];
  float shift = gx->is_gdi() ? -0.5f : 0.0f;
  gool::rectf o{box.left + shift, box.top + shift, box.right + shift, box.bottom + shift};
  gool::rectf in{o.left + bl, o.top + bt, o.right - br, o.bottom - bb};
  // Inner radii: the outer ones less the adjacent widths.
  const int side_x[4] = {bl, br, br, bl}, side_y[4] = {bt, bt, bb, bb};
  gool::sizef outer_radii[4], inner_radii[4];
  for (int c = 0; c < 4; ++c) {
    outer_radii[c] = {float(outer[c].x), float(outer[c].y)};
    // An outer radius of 10 beside a width of 4 leaves 6 inside. A radius of 3 beside the same
    // width would be -1 and is held at 0, a square inner corner.
    inner_radii[c] = {float(std::max(0, outer[c].x - side_x[c])), float(std::max(0, outer[c].y - side_y[c]))};
  }
  tool::handle<gool::path> ring = gx->create_path();
  if (!ring) return;
  // Under the even-odd rule the inner figure cuts a hole in the outer one. It must be set before
  // either fill below, or the middle of the box could be painted too.
  ring->set_even_odd(true);
  border_add_rounded(*ring, o, outer_radii);
  // When the widths use up the whole box there is no hole to cut, and the outer shape is filled
  // solid.
  if (!in.is_empty()) border_add_rounded(*ring, in, inner_radii);
  const gool::color_ref* c = s.border_color;
  // The raw style colours are compared, so four unset sides also match and share one fill. An
  // unset side next to one that names the same colour explicitly takes the per-side way instead.
  if (c[0] == c[1] && c[1] == c[2] && c[2] == c[3]) {
    gx->fill_path_color(ring.ptr(), border_side_color(s, 0));
    return;
  }
  // Each side's colour inside the quadrilateral from its outer corners to the inner corner
  // points (the inner box corners moved in by the inner radii, whole pixels).
  gool::pointf ic[4] = {
      {float(box.left + bl) + inner_radii[0].width, float(box.top + bt) + inner_radii[0].height},
      {float(box.right - br) - inner_radii[1].width, float(box.top + bt) + inner_radii[1].height},
      {float(box.right - br) - inner_radii[2].width, float(box.bottom - bb) - inner_radii[2].height},
      {float(box.left + bl) + inner_radii[3].width, float(box.bottom - bb) - inner_radii[3].height}};
  // Same clockwise order as the inner points, so one index names the same corner in both arrays.
  gool::pointf oc[4] = {{o.left, o.top}, {o.right, o.top}, {o.right, o.bottom}, {o.left, o.bottom}};
  // Top, right, bottom, left: corners (c, c + 1).
  static constexpr int side_of_corner[4] = {style::side_top, style::side_right, style::side_bottom, style::side_left};
  // Pass 1 is the right side, between corners 1 and 2. Pass 3 is the left side, where n wraps to 0
  // and joins bottom-left to top-left.
  for (int c = 0; c < 4; ++c) {
    gool::argb color = border_side_color(s, side_of_corner[c]);
    if ((color >> 24) == 0) continue;
    int n = (c + 1) % 4;
    // The points go along the outer edge and back along the inner one. Another order would make
    // the outline cross itself.
    tool::handle<gool::path> quad = border_quad(gx, {oc[c], oc[n], ic[n], ic[c]});
    if (!quad) continue;
    // The whole ring is filled for each visible side, and the clip keeps only that side's share.
    // The pop must follow before the next side, or the clips would intersect.
    gx->push_clip_path(quad.ptr());
    gx->fill_path_color(ring.ptr(), color);
    gx->pop_clip();
  }
}

bool border_side_set(const style& s, int side) {
  return int_is_set(s.border_style[side]) && s.border_style[side] != border_none;
}

}  // namespace

// Judges the style alone, not the laid-out width. An undefined width counts as a border, and so
// does a keyword width whose stored number is 0, while a plain 0 does not.
bool style::side_has_border(int side) const {
  if (!border_side_set(*this, side)) return false;
  const length& w = border_width[side];
  return w.is_undefined() || w.stored() != 0 || w.unit() == length::keyword;
}

// Without layout data the widths stay 0. Shadows do not depend on a border being set, so they are
// drawn before the sides are tested, and the border then paints over them.
void element::draw_border(view* v, gool::graphics* gx, gool::point origin) {
  const style* s = get_style(v);
  if (!s) return;
  gool::rect box = paint_moved(border_box(v, 0), origin);
  int widths[4] = {};
  if (has_layout_data())
    for (int i = 0; i < 4; ++i) widths[i] = layout->borders[i] + layout->inner_borders[i];
  if (s->box_shadow) s->draw_box_shadows(v, gx, box, widths, this);
  bool any = false;
  for (int i = 0; i < 4; ++i) any |= s->side_has_border(i);
  if (any) s->draw_border_box(v, gx, box, widths, this);
}

// A border shape wins over radii and straight sides, and it is stroked with the left side's colour
// and width only. If it yields no path, nothing is drawn, and there is no fall back to the other
// two ways.
void style::draw_border_box(view* v, gool::graphics* gx, const gool::rect& box, const int widths[4], element* e,
                            uint8_t corners) const {
  if (border_shape) {
    tool::handle<gool::path> p = border_shape->get_path(gx->get_application(), {box.width(), box.height()}, {box.left, box.top});
    if (p) gx->stroke_path_color(p.ptr(), border_side_color(*this, side_left), float(widths[0]));
    return;
  }
  corner_radius radii[4];
  if (!border_radii(*this, v, e, {box.width(), box.height()}, radii, corners)) {
    draw_straight_border(v, gx, box, widths, e);
    return;
  }
  border_ring(*this, gx, box, widths, radii);
}

void style::draw_straight_border(view*, gool::graphics* gx, const gool::rect& box, const int widths[4], element*) const {
  const int &bl = widths[0], &bt = widths[1], &br = widths[2], &bb = widths[3];
  // The left and right sides stop at the top and bottom ones, which cover the corners.
  int y0 = box.top + (bt && border_side_set(*this, side_top) ? bt : 0);
  // In a box from 0 to 100 with a top of 4 and a bottom of 6, the vertical sides run from 4 to 94.
  // A horizontal side whose style is unset or none takes nothing away, so they reach the box edge
  // there.
  int y1 = box.bottom - (bb && border_side_set(*this, side_bottom) ? bb : 0);
  const gool::rect rects[4] = {{box.left, y0, box.left + bl, y1},
                               {box.left, box.top, box.right, box.top + bt},
                               {box.right - br, y0, box.right, y1},
                               {box.left, box.bottom - bb, box.right, box.bottom}};
  // The side constants index the rectangles, widths and styles alike, so the three must keep the
  // same order.
  for (int side : {side_left, side_right, side_top, side_bottom}) {
    int w = widths[side];
    // Both tests are needed: layout may give a styled side no width, and a width may belong to a
    // side whose style is none.
    if (!w || !side_has_border(side)) continue;
    gool::argb color = border_side_color(*this, side);
    bool vertical = side == side_left || side == side_right;
    int32_t kind = border_style[side];
    if (kind == border_dotted || kind == border_dashed) {
      // At a width of 3 a dotted side paints 3 and skips 3, while a dashed side paints 9 and skips
      // 6, since the period includes the gap.
      int dash = kind == border_dotted ? w : 3 * w, period = kind == border_dotted ? 2 * w : 5 * w;
      if (vertical) gx->draw_dashes_vertical(rects[side], color, dash, period);
      else gx->draw_dashes_horizontal(rects[side], color, dash, period);
    } else {
      gx->fill_rect_color(rects[side], color);
    }
  }
}

// Null means either square corners or a path that could not be made. The rectangle is stored
// before both exits, so a caller can use it in either case.
tool::handle<gool::path> style::rounded_box_path(view* v, gool::graphics* gx, const gool::rect& box, gool::rect& out_rect,
                                                 element* e, uint8_t corners) const {
  out_rect = box;
  corner_radius radii[4];
  if (!border_radii(*this, v, e, {box.width(), box.height()}, radii, corners)) return nullptr;
  tool::handle<gool::path> p = gx->create_path();
  if (!p) return nullptr;
  gool::sizef rounding[4];
  for (int c = 0; c < 4; ++c) rounding[c] = {float(radii[c].x), float(radii[c].y)};
  border_add_rounded(*p, {float(box.left), float(box.top), float(box.right), float(box.bottom)}, rounding);
  return p;
}

// Walks the style's shadow list, turning each entry into a pixel request, fetching its bitmap from
// the cache and drawing it around the box.
void style::draw_box_shadows(view* v, gool::graphics* gx, const gool::rect& box, const int borders[4], element* e) const {
  gool::size size{std::abs(box.width()), std::abs(box.height())};
  corner_radius radii[4];
  bool rounded = border_radii(*this, v, e, size, radii);
  box_shadow_cache own;
  // Without a view a local cache serves this call alone, so bitmaps are reused only between the
  // shadows of this one list.
  box_shadow_cache& cache = v ? v->box_shadows : own;
  for (const shadow_def* d = box_shadow.ptr(); d && d != shadow_def::none(); d = d->next.ptr()) {
    box_shadow_request r;
    r.inset = d->kind != 0 && d->kind != -1 && d->kind != shadow_def::outset;
    r.offset_x = paint_pixels(v, e, d->offset_x, size, true);
    r.offset_y = paint_pixels(v, e, d->offset_y, size, false);
    // A negative blur becomes 0, while a negative spread is kept and shrinks the shadow. Both are
    // measured against the horizontal axis.
    r.blur = std::max(0, paint_pixels(v, e, d->blur, size, true));
    r.spread = paint_pixels(v, e, d->spread, size, true);
    r.color = gool::resolve_color(d->color == gool::color_unset ? color : d->color);
    // Corner c fills slots 2c and 2c + 1, so bottom-right lands in 4 and 5. For a square box the
    // request keeps its zeros.
    for (int c = 0; rounded && c < 4; ++c) r.radii[c * 2] = radii[c].x, r.radii[c * 2 + 1] = radii[c].y;
    r.box = size;
    std::copy(borders, borders + 4, r.borders);
    bool stretchable = false;
    tool::handle<gool::shadow_bitmap> b = cache.get(gx->get_application(), r, stretchable);
    // A shadow no bitmap can hold ends the list.
    if (!b) return;
    draw_shadow_bitmap(gx, box, b.ptr(), stretchable);
  }
}

}  // namespace html
