// Painting a list item's marker beside its first line: the list-style image, or a disc, circle
// or square drawn with vector shapes, in the gutter left of the box (right of it in
// right-to-left lists), or inside the box for "inside" markers. Counter and character markers
// are a generated ::marker text block whose baseline sits on the item's first baseline.
#include <algorithm>
#include <cmath>

#include "gool/graphics.h"
#include "html/css/pixels.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "html/layout/marker_element.h"
#include "html/layout/text_block.h"
#include "html/paint/list_marker.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

constexpr int32_t list_marker_min_gutter = 10;

// Where the marker goes: the gutter's width, the box the marker sits beside (own coordinates),
// the first line's top, height and baseline, and the edge the marker hangs from.
struct list_marker_place {
  bool rtl = false;
  bool outside = true;
  int32_t gutter = list_marker_min_gutter;
  gool::rect box;
  bool has_line = false;
  int32_t line_top = 0, line_height = 0, baseline = 0;
  int32_t edge_x = 0;
};

// The gutter: the item's start margin, else the list's start margin, else the list's start
// padding, else the item's own start padding (then the marker sits beside the content box).
list_marker_place list_marker_placement(view* v, element* e, const style& s, gool::point at) {
  list_marker_place p;
  p.rtl = s.direction == 1;
  p.outside = int_or_zero(s.list_style_position) == 0;
  int side = p.rtl ? 2 : 0;
  element* list = e->parent();
  const layout_data* own = e->has_layout_data() ? e->layout.ptr() : nullptr;
  const layout_data* outer = list && list->has_layout_data() ? list->layout.ptr() : nullptr;
  int32_t candidates[3] = {own ? own->margins[side] : 0, outer ? outer->margins[side] : 0,
                           outer ? outer->paddings[side] : 0};
  int32_t gutter = 0;
  for (int32_t c : candidates)
    if (c != 0) {
      gutter = c;
      break;
    }
  bool own_padding = gutter == 0;
  if (own_padding) gutter = own ? own->paddings[side] : 0;
  p.gutter = std::max(gutter, list_marker_min_gutter);
  p.box = own_padding ? e->content_box(v, 0) : e->border_box(v, 0);
  // The marker goes beside the first line; a box without lines puts it at its top.
  p.has_line = e->get_first_line_metrics(v, p.line_top, p.line_height, p.baseline);
  if (!p.has_line) p.line_top = p.line_height = p.baseline = 0;
  p.edge_x = (p.rtl ? p.box.right : p.box.left) + at.x;
  return p;
}

// list-marker-color, else the item's colour; a colour set nowhere is the initial black that
// the item's text shows too.
gool::argb list_marker_color(const style& s) {
  auto given = [](gool::color_ref c) { return c != gool::color_unset && c != gool::color_inherit; };
  gool::color_ref c = given(s.list_marker_color) ? s.list_marker_color : s.color;
  return given(c) ? gool::resolve_color(c) : 0xFF000000u;
}

// The bullet size: list-marker-size, else the font size, in device pixels along y.
int32_t list_marker_size(view* v, element* e, const style& s) {
  pixels px(v, e);
  px.value = s.list_marker_size.is_undefined() ? s.font_size : s.list_marker_size;
  float size = std::round(px.height());
  return std::isfinite(size) ? int32_t(std::clamp(size, 0.0f, 1.0e6f)) : 0;
}

// From the first line's top down to the bullet's middle. The bullet stands on the baseline where
// the middle of a plain line of the item's font would be, half the font's ascent less its descent
// above it, so that a taller part of the line (a superscript, an image) leaves it beside the text.
// A box without lines puts it at its top.
int64_t list_bullet_middle(view* v, const style& s, const list_marker_place& p) {
  tool::handle<gool::font> f = p.has_line && v ? v->get_font(&s) : nullptr;
  if (!f) return (int64_t(p.line_height) - 2 * int64_t(p.baseline)) / 2 + p.baseline;
  int ascent = 0, descent = 0, x_height = 0;
  f->metrics(ascent, descent, x_height, f->size);
  return int64_t(p.baseline) - (int64_t(ascent) - descent) / 2;
}

void draw_list_bullet(view* v, element* e, const style& s, gool::graphics* g, gool::point at, int32_t type) {
  list_marker_place p = list_marker_placement(v, e, s, at);
  int32_t o = list_marker_size(v, e, s) / 4;
  int32_t cx = p.edge_x;
  if (p.outside) cx = p.rtl ? p.edge_x + (p.gutter - o) / 2 : p.edge_x - (o + p.gutter) / 2;
  int64_t cy_whole = list_bullet_middle(v, s, p) + at.y + p.line_top;
  gool::pointf centre{float(cx), float(cy_whole) + 0.5f};
  gool::argb color = list_marker_color(s);
  g->save_state();
  if (type == list_type::disc) {
    g->set_fill_color(color);
    g->set_stroke_color(std::nullopt);
    g->ellipse(centre, {float(o), float(o)}, true, false);
  } else if (type == list_type::circle) {
    g->set_fill_color(std::nullopt);
    g->set_stroke_width(1.0f);
    g->set_stroke_color(color);
    g->ellipse(centre, {float(o) - 0.5f, float(o) - 0.5f}, false, true);
  } else {
    float half = std::max(1.0f, float(o) / 1.5f);
    g->set_fill_color(color);
    g->set_stroke_color(std::nullopt);
    g->rectangle({centre.x - half, centre.y - half}, {2 * half, 2 * half}, true, false);
  }
  g->restore_state();
}

void draw_list_image(view* v, element* e, const style& s, gool::graphics* g, gool::point at, gool::image* img) {
  list_marker_place p = list_marker_placement(v, e, s, at);
  gool::size sz = img->get_size();
  if (sz.width <= 0 || sz.height <= 0) return;
  int32_t x = p.edge_x;
  if (p.outside) x = p.rtl ? x + (p.gutter - sz.width) / 2 : x - (p.gutter + sz.width) / 2;
  // The line top is measured from the content origin already.
  int32_t y = at.y + p.line_top + (p.line_height - sz.height) / 2;
  g->draw_image_in_rect_int(img, {x, y, x + sz.width, y + sz.height});
}

// The record's marker element, made again when the text or the item's style changed, laid
// out at its max-content size.
element* list_marker_element(view* v, element* e, list_marker& record, int32_t type, int32_t number) {
  const style* s = e->get_style(v);
  bool remade = record.update(type, number);
  if (!remade && record.marker_element && record.marker_style.ptr() == s) return record.marker_element.ptr();
  record.marker_style = const_cast<style*>(s);
  record.marker_element = create_marker_element(e, v, record.text.to_slice());
  lay_out_marker(record.marker_element.ptr(), v);
  return record.marker_element.ptr();
}

// A counter or character marker: outside markers end half their baseline offset before the
// box (after it right to left); the baseline sits on the item's first baseline.
void draw_list_text(view* v, element* e, const style& s, gool::graphics* g, gool::point at, int32_t type) {
  int32_t number = 0;
  if (type == list_type::index)
    number = e->element_index() + 1;
  else if (list_type::is_counter(type))
    number = e->list_item_number();
  list_marker* record = list_marker_of(e);
  if (!record || !v) return;
  tool::handle<element> m(list_marker_element(v, e, *record, type, number));
  text_block_layout_data* d = text_block::flow_of(*m, v);
  int32_t top = 0, height = 0, base = 0;
  if (!d || !m->get_first_line_metrics(v, top, height, base)) return;
  tool::handle<text_block_layout_data> hold(d);
  list_marker_place p = list_marker_placement(v, e, s, at);
  int32_t x = p.edge_x;
  if (p.outside) x = p.rtl ? p.edge_x + base / 2 : p.edge_x - (base / 2 + m->get_size().width);
  int32_t y = e->content_box(v, 0).top + at.y + p.line_top + p.baseline - (top + base);
  d->color_override = gool::packed_from_argb(list_marker_color(s));
  m->draw_content(v, g, {x, y}, false);
}

}  // namespace

void element::draw_list_marker(view* v, gool::graphics* g, gool::point at) {
  if (!g) return;
  const style* s = get_style(v);
  if (gool::image* img = s->list_style_image.get_image()) {
    draw_list_image(v, this, *s, g, at, img);
    return;
  }
  int32_t type = int_or_zero(s->list_style_type);
  if (list_type::is_bullet(type)) {
    draw_list_bullet(v, this, *s, g, at, type);
    return;
  }
  if (parent() && (list_type::is_counter(type) || list_type::is_character(type))) draw_list_text(v, this, *s, g, at, type);
}

}  // namespace html
