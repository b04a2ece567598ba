// Painting scrollbars: each part of a bar as a box styled by its part style, the indicator's
// fading slider, and the scroll record's bars placed at the owner's origin.
#include <algorithm>

#include "gool/graphics.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_pixels.h"
#include "html/layout/scrollbar_indicator.h"
#include "html/paint/box_paint.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

// The piece of the bar r between two offsets along its axis.
gool::rect scrollbar_span(const gool::rect& r, bool vertical, int32_t from, int32_t to) {
  return vertical ? gool::rect{r.left, from, r.right, to} : gool::rect{from, r.top, to, r.bottom};
}

// The colour the indicator is drawn against: the nearest background colour up the tree.
gool::argb scrollbar_backdrop(view* v, element* owner) {
  for (element* e = owner; e; e = e->parent())
    if (paint_color_shows(e->get_style(v)->background_color)) return gool::resolve_color(e->get_style(v)->background_color);
  return 0xFFFFFFFFu;
}

// A box thinner than the bar (room across it) shows only the bar's outer part.
gool::rect scrollbar_outer_part(gool::rect r, const scrollbar& bar, int32_t room) {
  int32_t& from = bar.vertical ? r.left : r.top;
  int32_t& to = bar.vertical ? r.right : r.bottom;
  if (room < to - from) {
    if (bar.reversed) to = from + room;
    else from = to - room;
  }
  return r;
}

}  // namespace

void scrollbar::draw(view* v, gool::graphics* gx, element* owner, const gool::rect& r, const gool::rect& corner) {
  auto paint = [&](int32_t p, const gool::rect& at) {
    if (const style* s = part_style(p); s && !at.is_empty()) s->draw_styled_box(v, gx, at, owner);
  };
  const int32_t start = vertical ? r.top : r.left, end = vertical ? r.bottom : r.right;
  const int32_t track_from = start + prev_length, track_to = end - next_length;
  const int32_t prev_end = start + track_offset + prev_length;
  paint(part_back, r);
  paint(part_prev, scrollbar_span(r, vertical, start + track_offset, prev_end));
  if (slider_length >= 1 && is_enabled()) {
    const int32_t slider_from = start + slider_start, slider_to = slider_from + slider_length;
    auto in_track = [&](int32_t from, int32_t to) {
      return scrollbar_span(r, vertical, std::max(from, track_from), std::min(to, track_to));
    };
    paint(part_prev_page, in_track(prev_end, slider_from));
    paint(part_slider, in_track(slider_from, slider_to));
    paint(part_next_page, in_track(slider_to, track_to));
  } else {
    paint(part_base, scrollbar_span(r, vertical, track_from, track_to));
  }
  paint(part_next, scrollbar_span(r, vertical, end - next_length, end));
  if (vertical) paint(part_corner, corner);
}

void scrollbar_indicator::draw(view* v, gool::graphics* gx, element* owner, const gool::rect& r, const gool::rect&) {
  if (slider_length <= 0 || (fade_level == 0 && !(owner && owner->has_state(state::hover)))) return;
  const int32_t thick = vertical ? r.width() : r.height();
  int32_t least = unset;
  if (const style* base = part_style(part_base)) {
    const length& l = vertical ? base->min_width : base->min_height;
    if (!l.is_undefined() && !l.is_keyword(length::kw_auto)) least = layout_pixels(v, owner, l, {-1, -1}, vertical);
  }
  if (least == unset || least < 0) least = v ? 7 * (vertical ? v->get_resolution().x : v->get_resolution().y) / 96 : 7;
  // The full level draws the whole thickness.
  const int32_t drawn = int32_t(least + (int64_t(thick) - least) * fade_level / fade_levels);
  // Anchored at the outer edge: the right (left in right-to-left) or the bottom.
  gool::rect bar = r;
  if (!vertical) bar.top = r.bottom - drawn;
  else if (owner && owner->get_style(v)->direction == 1) bar.right = r.left + drawn;
  else bar.left = r.right - drawn;
  const int32_t start = vertical ? r.top : r.left;
  gool::rect slider = scrollbar_span(bar, vertical, start + slider_start, start + slider_start + slider_length);
  slider = slider.intersection(r);
  // A styled slider keeps its margins inside the slider's rectangle.
  if (const style* s = part_style(part_slider)) {
    if (!slider.is_empty()) s->draw_styled_box(v, gx, slider, owner);
    return;
  }
  const gool::argb back = scrollbar_backdrop(v, owner);
  const uint32_t luma = (77 * ((back >> 16) & 0xFF) + 151 * ((back >> 8) & 0xFF) + 28 * (back & 0xFF)) >> 8;
  const bool dark = luma < 128;
  const gool::argb ink = dark ? 0xFFFFFFu : 0u;
  const uint32_t bar_alpha = (dark ? 43u : 22u) * uint32_t(std::clamp(fade_level, 0, fade_levels)) / fade_levels;
  const uint32_t slider_alpha = pressed ? (dark ? 248u : 128u) : (dark ? 128u : 64u);
  bar = paint_grown(bar, -1);
  slider = paint_grown(slider, -1);
  if (bar_alpha && !bar.is_empty()) gx->fill_rect_color(bar, bar_alpha << 24 | ink);
  if (!slider.is_empty()) gx->fill_rect_color(slider, slider_alpha << 24 | ink);
}

void scroll_ctx::draw_bars(view* v, gool::graphics* gx, element* owner, gool::point origin) {
  if (!bars_placed) place_bars(v, owner);
  const gool::size size = owner->get_size();
  scrollbar* vbar = own_bar(1);
  scrollbar* hbar = own_bar(0);
  if (vbar && !vbar->is_active()) vbar = nullptr;
  if (hbar && !hbar->is_active()) hbar = nullptr;
  if (vbar) {
    gool::rect r = paint_moved(vbar->get_rect(), origin);
    gool::rect corner{};
    if (hbar) corner = {r.left, hbar->get_rect().top + origin.y, r.right, hbar->get_rect().bottom + origin.y};
    r = scrollbar_outer_part(r, *vbar, size.width);
    if (!r.is_empty()) vbar->draw(v, gx, owner, r, corner);
  }
  if (hbar) {
    gool::rect r = scrollbar_outer_part(paint_moved(hbar->get_rect(), origin), *hbar, size.height);
    if (!r.is_empty()) hbar->draw(v, gx, owner, r, {});
  }
}

}  // namespace html
