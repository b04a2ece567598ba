// The rectangles derived from an element's layout record: content, padding, border, margin and
// outline (hit) boxes in a chosen coordinate space, the per-side extents around the content and
// the foreground image's recorded box.
#include <algorithm>
#include <cstdlib>

#include "gool/filter_reach.h"
#include "html/css/shadow_def.h"
#include "html/dom/element.h"
#include "html/dom/element_lengths.h"
#include "html/layout/layout_data.h"
#include "html/layout/text_block.h"
#include "html/paint/filter_graph.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "tool/format/saturate.h"

namespace html {

namespace {

enum box_kind : int { box_own = 0, box_parent = 1, box_parent_b = 2, box_document = 3, box_view = 4, box_screen = 5 };

// Sums saturate: a box placed near the coordinate limits stays at the limit.
gool::rect box_grown(gool::rect r, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return {tool::clamp_int32(int64_t(r.left) - left), tool::clamp_int32(int64_t(r.top) - top),
          tool::clamp_int32(int64_t(r.right) + right), tool::clamp_int32(int64_t(r.bottom) + bottom)};
}

// Grown by a per-side record of the layout data: left, top, right, bottom.
template <class T>
gool::rect box_grown_by(gool::rect r, const T (&sides)[4]) {
  return box_grown(r, sides[0], sides[1], sides[2], sides[3]);
}

gool::rect box_moved(gool::rect r, gool::point by) {
  return {tool::clamp_int32(int64_t(r.left) + by.x), tool::clamp_int32(int64_t(r.top) + by.y),
          tool::clamp_int32(int64_t(r.right) + by.x), tool::clamp_int32(int64_t(r.bottom) + by.y)};
}

int32_t box_px(view* v, element* e, const length& l, bool horizontal) {
  return int_or_zero(element_pixels(v, e, l, {}, horizontal));
}

// The corner of a box of that kind; the own box starts at 0, 0.
gool::point box_corner(view* v, element* e, int kind) {
  switch (kind) {
    case box_parent: return e->get_offset_position(v);
    case box_parent_b: return e->get_offset_position_b(v);
    case box_document: return e->get_position_in_document(v);
    case box_view: return e->get_position_in_view(v);
    case box_screen: return e->get_screen_position(v);
    default: return {};
  }
}

// The outline grows the border box by twice its width plus one, then by its offset plus one,
// and is moved by its shifts; the border box stays covered.
gool::rect box_with_outline(view* v, element* e, gool::rect border) {
  const style* s = e->get_style(v);
  if (!int_is_set(s->outline_style) || s->outline_style == 0) return border;
  int32_t width = box_px(v, e, s->outline_width, true) * 2 + 1;
  int32_t offset = box_px(v, e, s->outline_offset, true) + 1;
  gool::rect r = box_grown(border, width + offset, width + offset, width + offset, width + offset);
  r = box_moved(r, {box_px(v, e, s->outline_shift_x, true), box_px(v, e, s->outline_shift_y, false)});
  r.unite(border);
  return r;
}

// The outline as painting spreads it: twice its width plus thirty, its offset plus one, moved
// by its shifts on both sides.
gool::rect box_with_painted_outline(view* v, element* e, const style* s, gool::rect border) {
  if (!int_is_set(s->outline_style) || s->outline_style == 0) return border;
  int32_t grow = box_px(v, e, s->outline_width, true) * 2 + 30 + box_px(v, e, s->outline_offset, true) + 1;
  int32_t shift_x = std::abs(box_px(v, e, s->outline_shift_x, true));
  int32_t shift_y = std::abs(box_px(v, e, s->outline_shift_y, false));
  return box_grown(border, grow + shift_x, grow + shift_y, grow + shift_x, grow + shift_y);
}

// How far the outer rectangle reaches past the inner one on each side.
element::extents box_extents_between(const gool::rect& inner, const gool::rect& outer) {
  auto reach = [](int32_t from, int32_t to) { return tool::clamp_int32(int64_t(to) - from); };
  return {reach(outer.left, inner.left), reach(outer.top, inner.top), reach(inner.right, outer.right),
          reach(inner.bottom, outer.bottom)};
}

}  // namespace

gool::rect element::effects_box(view* v, int kind) {
  gool::rect border = border_box(v, kind);
  const style* s = get_style(v);
  if (!s) return border;
  gool::rect r = box_with_painted_outline(v, this, s, border);
  r.unite(border);
  gool::size base{border.width(), border.height()};
  // Each outer shadow covers the border box moved by its offsets and grown by its spread and
  // blur (a negative blur counts as 0).
  for (const shadow_def* sh = s->box_shadow.ptr(); sh; sh = sh->next.ptr()) {
    if (sh->kind == shadow_def::inset) continue;
    int32_t blur = std::max(0, int_or_zero(element_pixels(v, this, sh->blur, base, true)));
    int32_t spread = int_or_zero(element_pixels(v, this, sh->spread, base, true));
    gool::point by{int_or_zero(element_pixels(v, this, sh->offset_x, base, true)),
                   int_or_zero(element_pixels(v, this, sh->offset_y, base, false))};
    int32_t grow = std::max(0, blur + spread);
    r.unite(box_grown(box_moved(border, by), grow, grow, grow, grow));
  }
  // Blur and drop shadows carry all of that further out.
  return gool::grown_by_sides(r, filter_list_reach(v, this, s->filter.ptr()));
}

gool::rect element::content_box(view* v, int kind) {
  gool::size s = get_size();
  // An inline element without a box of its own: where its caret positions lie in its paragraph.
  element* block = nullptr;
  gool::rect caret;
  if (!has_layout_data() && !is_table_row() && parent() && get_owner_document() &&
      text_block::inline_caret_box(v, *this, block, caret)) {
    gool::rect c = block->content_box(v, kind);
    return box_moved(caret, {c.left, c.top});
  }
  if (kind == box_own) return {0, 0, s.width, s.height};
  gool::point at = box_corner(v, this, kind);
  return box_grown({at.x, at.y, at.x, at.y}, 0, 0, s.width, s.height);
}

gool::rect element::padding_box(view* v, int kind) {
  gool::rect r = content_box(v, kind);
  return has_layout_data() ? box_grown_by(r, layout->paddings) : r;
}

gool::rect element::border_box(view* v, int kind) {
  gool::rect r = padding_box(v, kind);
  return has_layout_data() ? box_grown_by(r, layout->borders) : r;
}

gool::rect element::margin_box(view* v, int kind) {
  gool::rect r = border_box(v, kind);
  return has_layout_data() ? box_grown_by(r, layout->margins) : r;
}

gool::rect element::outline_box(view* v, int kind) {
  gool::rect border = border_box(v, kind);
  const style* s = get_style(v);
  bool hit_margins = false;
  for (const length& l : s->hit_margin) hit_margins |= !l.is_undefined();
  gool::rect r = hit_margins ? box_grown(border, box_px(v, this, s->hit_margin[0], true), box_px(v, this, s->hit_margin[1], false),
                                         box_px(v, this, s->hit_margin[2], true), box_px(v, this, s->hit_margin[3], false))
                             : box_with_outline(v, this, border);
  gool::rect content = content_box(v, kind);
  for (element* g : {get_marker_element(), get_shade_element()})
    if (g && g != this) r.unite(box_moved(g->outline_box(v, box_parent), {content.left, content.top}));
  return r;
}

element::extents element::inner_extents() const {
  extents e;
  if (!has_layout_data()) return e;
  const layout_data& d = *layout;
  // Summed in 32 bits (saturated): a large negative margin stays negative.
  int32_t* out[4] = {&e.left, &e.top, &e.right, &e.bottom};
  for (int side = 0; side < 4; ++side)
    *out[side] = tool::clamp_int32(int64_t(d.borders[side]) + d.inner_borders[side] + d.paddings[side] + d.inner_paddings[side]);
  return e;
}

element::extents element::outer_extents() const {
  extents e = inner_extents();
  if (!has_layout_data()) return e;
  const int32_t* m = layout->margins;
  auto sum = [](int32_t a, int32_t b) { return tool::clamp_int32(int64_t(a) + b); };
  return {sum(e.left, m[0]), sum(e.top, m[1]), sum(e.right, m[2]), sum(e.bottom, m[3])};
}

element::extents element::outline_extents(view* v) {
  return box_extents_between(border_box(v, box_own), outline_box(v, box_own));
}

element::extents element::effects_extents(view* v) {
  return box_extents_between(content_box(v, box_own), effects_box(v, box_own));
}

gool::rect element::foreground_image_box(view*) {
  if (!has_layout_data()) return {};
  const int16_t* f = layout->foreground_box;
  return {f[0], f[1], f[2], f[3]};
}

}  // namespace html
