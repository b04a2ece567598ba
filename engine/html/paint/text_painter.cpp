// Painting a text flow's line items one by one: the run's colour and background, its glyphs at
// the baseline its vertical alignment gives, atomic inline elements in place, and the selected
// parts of runs over the selection background.
#include "html/paint/text_painter.h"

#include <algorithm>
#include <optional>

#include "gool/graphics.h"
#include "gool/paint_guards.h"
#include "html/dom/element.h"
#include "html/layout/selection_ctx.h"
#include "html/layout/text_block.h"
#include "html/layout/text_collect.h"
#include "html/paint/box_paint.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

enum text_valign : uint8_t { tv_top = 1, tv_middle = 2, tv_bottom = 3, tv_text_top = 7, tv_text_bottom = 8, tv_text_middle = 9 };

// Whether [a, b) and [s, e) share a glyph.
bool text_paint_overlaps(uint32_t a, uint32_t b, uint32_t s, uint32_t e) { return s < e && s < b && a < e; }

void text_paint_metrics(const tflow::line_item& item, int& ascent, int& descent) {
  int x_height = 0;
  ascent = descent = 0;
  if (item.font) item.font->metrics(ascent, descent, x_height, item.font->size);
}

}  // namespace

text_painter::text_painter(view* v, element* block, tflow::text_flow& flow, gool::graphics* gx, gool::point origin,
                           const text_selection_paint* selection)
    : v(v), block(block), flow(flow), graphics(gx), origin_x(origin.x), origin_y(origin.y), selection(selection) {
  block_style = block->get_style(v);
  rtl = block_style->direction == 1;
  if (flow.is_of_type(text_block_layout_data::text_block_data_type_id())) {
    gool::color_ref c = static_cast<text_block_layout_data&>(flow).color_override;
    if (c != text_block_layout_data::no_color_override) {
      override_color = c;
      text_color = gool::resolve_color(c);
    }
  }
  content_width = flow.content_width;
  auto overflow_code = [&] { return int_is_set(block_style->text_overflow) ? block_style->text_overflow : 0; };
  // Lines that overflow a right-to-left block are laid out from its right edge already, so
  // their items need no shift here.
  if (block->has_text_overflow(v)) {
    overflow_mode = overflow_code();
  } else if (block->has_multiline_text_overflow(v)) {
    overflow_mode = overflow_code();
    int32_t n = 0;
    for (const tflow::text_line& l : flow.lines) {
      if (int64_t(l.top) + l.height > flow.content_height) break;
      ++n;
    }
    visible_lines = std::max(n, 1);
  }
}

void text_painter::paint() {
  if (selection || overflow_mode == 0) return draw_all();
  if (overflow_mode == 2 && draw_path_ellipsis()) return;
  if (rtl)
    draw_rtl_ellipsis();
  else
    draw_ellipsis();
}

void text_painter::draw_all() {
  size_t first = 0, end = 0;
  shown_items(first, end);
  draw_inline_boxes(flow.line_items.to_slice().sub(first, end - first));
  for (size_t i = first; i < end; ++i) draw_item(flow.line_items[rtl ? end - 1 - (i - first) : i]);
}

void text_painter::shown_items(size_t& first, size_t& end) const {
  // Lines stack downwards, so their bottoms only grow: the lines that reach the painted area
  // are found by halves, and the items of a line follow those of the line before.
  const gool::rect& area = graphics->clip_box;
  const int64_t reach = flow.ink_reach;
  const tool::array<tflow::text_line>& lines = flow.lines;
  const tool::array<tflow::line_item>& items = flow.line_items;
  // Without a visible area known, every line may show.
  if (area.is_empty()) {
    first = 0, end = items.length();
    return;
  }
  auto above_area = [&](const tflow::text_line& l, int) { return int64_t(origin_y) + l.top + l.height + reach < area.top; };
  auto below_area = [&](int, const tflow::text_line& l) { return int64_t(origin_y) + l.top - reach >= area.bottom; };
  const auto first_line = std::lower_bound(lines.begin(), lines.end(), 0, above_area);
  const auto end_line = std::upper_bound(first_line, lines.end(), 0, below_area);
  auto line_before = [](const tflow::line_item& item, int32_t line) { return item.line < line; };
  const auto from = std::lower_bound(items.begin(), items.end(), int32_t(first_line - lines.begin()), line_before);
  first = size_t(from - items.begin());
  end = size_t(std::lower_bound(from, items.end(), int32_t(end_line - lines.begin()), line_before) - items.begin());
}

float text_painter::item_width(const tflow::line_item& item) const { return line_item_width(flow, item); }
float text_painter::item_left(const tflow::line_item& item) const {
  return item.is_rtl() ? item.x - item_width(item) : item.x;
}
float text_painter::item_right(const tflow::line_item& item) const { return item_left(item) + item_width(item); }

bool text_painter::take_run_style(const tflow::line_item& item, element* run_element) {
  // The element's style as it is now: a restyle that needs no new layout (a hover colour)
  // keeps the line items built with the style before it. Marked text has its own.
  const style* s = item.char_mark ? item.item_style.ptr() : run_element->get_style(v);
  if (!s) s = item.item_style.ptr();
  if (!s) return false;
  bool own = run_element == block;
  if (s == run_style && own == run_in_block) return true;
  run_style = s;
  run_in_block = own;
  const gool::color_ref color_ref = s == block_style && override_color != gool::color_unset ? override_color : s->color;
  // A text colour set nowhere is the initial black.
  bool given = color_ref != gool::color_unset && color_ref != gool::color_inherit;
  text_color = given ? gool::resolve_color(color_ref) : 0xFF000000u;
  // A mark's style is its own: the background a ::mark rule gives shows behind the marked text,
  // in the block's own runs too.
  if (item.char_mark && color_is_set(s->background_color) && s->background_color != block_style->background_color) {
    run_background = s->background_color;
    return true;
  }
  // The block's own background is its box's, painted under the text already: painted again it
  // would double a translucent colour behind the text.
  run_background = own || has_inline_box(run_element) ? gool::color_unset : s->background_color;
  if (own || color_is_set(run_background)) return true;
  // An inline ancestor's background shows behind its text too; the walk ends where the last
  // one ended, so nested runs walk each level once.
  element* e = run_element;
  for (; e && e != block && e != background_checked; e = e->parent()) {
    if (!tflow::is_inline_flow(v, e) || has_inline_box(e)) break;
    run_background = e->get_style(v)->background_color;
    if (color_is_set(run_background)) break;
  }
  if (e && e == background_checked && !color_is_set(run_background)) run_background = background_found;
  background_checked = run_element;
  background_found = run_background;
  return true;
}

int32_t text_painter::baseline_in_line(int32_t valign, const tflow::text_line& line, int ascent, int descent,
                                       element* run_element) {
  switch (valign) {
    case tv_top:
    case tv_text_top: return ascent;
    case tv_middle:
    case tv_text_middle: return ascent + (line.height - descent - ascent) / 2;
    case tv_bottom:
    case tv_text_bottom: return line.height - descent;
    default:
      if (run_element && run_element != block) return line.baseline + run_element->get_vertical_align_offset(v, block);
      return line.baseline;
  }
}

int32_t text_painter::item_baseline(const tflow::line_item& item, element* run_element) {
  size_t li = size_t(std::max(item.line, 0));
  if (li >= flow.lines.length()) return origin_y;
  const tflow::text_line& line = flow.lines[li];
  int ascent = 0, descent = 0;
  text_paint_metrics(item, ascent, descent);
  baseline = origin_y + line.top + baseline_in_line(item.valign, line, ascent, descent, run_element);
  return baseline;
}

void text_painter::draw_inline_element(const tflow::line_item& item, element* e, float x) {
  if (e->is_positioned(v)) return;
  selection_ctx* saved = v ? v->current_selection_ctx : nullptr;
  if (v) v->current_selection_ctx = nullptr;
  gool::point pos = e->get_offset_position(v);
  gool::point at{origin_x + pos.x, origin_y + pos.y};
  bool selected = selection && selection->start < selection->end && item.first_glyph >= selection->start &&
                  item.first_glyph + item.glyph_count <= selection->end;
  size_t li = size_t(std::max(item.line, 0));
  if (selected && li < flow.lines.length()) {
    const tflow::text_line& line = flow.lines[li];
    float left = item.is_rtl() ? x - item_width(item) : x;
    graphics->fill_rect_color({int32_t(left), origin_y + line.top, int32_t(left + item_width(item)),
                               origin_y + line.top + line.height},
                              selection->background);
  }
  e->draw(v, graphics, at, true);
  if (selected) graphics->fill_rect_color(paint_moved(e->border_box(v, 0), at), selection->tint);
  if (v) v->current_selection_ctx = saved;
}

gool::rect text_painter::fade_area() const {
  // Without a clip known, a layer as large as painting goes.
  if (graphics->clip_box.is_empty()) return {-paint_length_limit, -paint_length_limit, paint_length_limit, paint_length_limit};
  return graphics->clip_box;
}

uint8_t text_painter::inline_opacity(element* e) {
  // An opaque ancestor chain leaves the product as it is: the walk may end there.
  element* from = e;
  int32_t opacity = 255;
  bool opaque = true;
  for (; e && e != block && e != opaque_checked && tflow::is_inline_flow(v, e); e = e->parent()) {
    int32_t own = opacity_or_opaque(e->get_style(v)->opacity);
    opaque &= own == 255;
    opacity = opacity * own / 255;
  }
  if (opaque) opaque_checked = from;
  return uint8_t(std::clamp(opacity, 0, 255));
}

void text_painter::draw_item(const tflow::line_item& item) {
  if (item.glyph_count == 0) return;
  float x = float(origin_x) + item.x;
  element* atomic = item.inline_element(v);
  element* owner = atomic ? atomic->parent() : item.element();
  // Translucent inline elements fade what they hold; each item is faded on its own.
  std::optional<gool::layer> faded;
  if (uint8_t opacity = inline_opacity(owner); opacity < 255) faded.emplace(graphics, fade_area(), opacity, nullptr);
  if (atomic) {
    draw_inline_element(item, atomic, x);
    return;
  }
  if (item.first_glyph >= flow.glyph_data.length()) return;
  element* run_element = item.element();
  if (!run_element || !take_run_style(item, run_element)) return;
  // Every element up to the block is shown; the walk stops at the last element found shown.
  for (element* e = run_element; e && e != block && e != shown_checked; e = e->parent())
    if (!e->is_visible(v)) return;
  shown_checked = run_element;
  item_baseline(item, run_element);
  uint32_t a = item.first_glyph, b = a + item.glyph_count;
  bool main = selection && text_paint_overlaps(a, b, selection->start, selection->end);
  bool second = !main && selection && text_paint_overlaps(a, b, selection->second_start, selection->second_end);
  bool only_selection = v && v->is_painting_selection_only();
  if ((main || !only_selection) && paint_color_shows(run_background))
    draw_run_background(x, item, gool::resolve_color(run_background));
  if (main)
    draw_selected(item, x, selection->start, selection->end, false);
  else if (second)
    draw_selected(item, x, selection->second_start, selection->second_end, true);
  else if (!only_selection)
    draw_run_text({x, float(baseline)}, item);
}

void text_painter::draw_run_text(gool::pointf at, const tflow::line_item& item) {
  if (!v || item.glyph_count == 0) return;
  tflow::text_run run;
  run.font = item.font;
  run.first_glyph = item.first_glyph;
  run.glyph_count = int32_t(item.glyph_count);
  run.set_level(item.level);
  if (item.run_flag & tflow::text_run::sideways_flag) run.analysis |= tflow::text_run::sideways_bit;
  v->draw_text_run(graphics, flow, run, at, text_color, run_style);
  float w = item_width(item);
  draw_decorations(item.is_rtl() ? at.x - w : at.x, item, w);
}

void text_painter::draw_run_background(float x, const tflow::line_item& item, gool::argb color) {
  int ascent = 0, descent = 0;
  text_paint_metrics(item, ascent, descent);
  float w = item_width(item);
  float left = item.is_rtl() ? x - w : x;
  graphics->fill_rect_color({int32_t(left), baseline - ascent, int32_t(left + w), baseline + descent}, color);
}

float text_painter::draw_part(const tflow::line_item& item, uint32_t first, uint32_t end, float x, int kind) {
  tflow::line_item part = item;
  part.first_glyph = first;
  part.glyph_count = end - first;
  float w = item_width(part);
  float left = part.is_rtl() ? x - w : x;
  size_t li = size_t(std::max(item.line, 0));
  int32_t top = origin_y, bottom = origin_y;
  if (li < flow.lines.length()) top += flow.lines[li].top, bottom = top + flow.lines[li].height;
  gool::argb saved = text_color;
  if (kind == 1) {
    graphics->fill_rect_color({int32_t(left), top, int32_t(left + w), bottom}, selection->background);
    if (selection->text >> 24) text_color = selection->text;
  }
  draw_run_text({x, float(baseline)}, part);
  text_color = saved;
  if (kind == 2) draw_composition_line(part, left, w, bottom);
  return w;
}

void text_painter::draw_composition_line(const tflow::line_item& part, float left, float w, int32_t line_bottom) {
  // Where an underline decoration goes: a pixel under the baseline.
  int32_t top = std::min(baseline + 1, line_bottom - 1);
  graphics->fill_rect_color({int32_t(left), top, int32_t(left + w), top + 1}, selection->background);
  uint32_t first = part.first_glyph, end = first + part.glyph_count;
  uint32_t lo = std::max(first, selection->clause_start), hi = std::min(end, selection->clause_end);
  if (lo >= hi) return;
  auto span = [&](uint32_t to) {
    tflow::line_item head = part;
    head.glyph_count = to - first;
    return item_width(head);
  };
  // Glyphs run from the right in a right-to-left part.
  float a = span(lo), b = span(hi);
  float from = part.is_rtl() ? left + w - b : left + a, to = part.is_rtl() ? left + w - a : left + b;
  graphics->fill_rect_color({int32_t(from), top, int32_t(to), top + 2}, selection->background);
}

void text_painter::draw_selected(const tflow::line_item& item, float x, uint32_t start, uint32_t end, bool secondary) {
  uint32_t a = item.first_glyph, b = a + item.glyph_count;
  uint32_t lo = std::max(a, start), hi = std::min(b, end);
  float dir = item.is_rtl() ? -1.0f : 1.0f;
  bool outside = secondary || !(v && v->is_painting_selection_only());
  auto skip = [&](uint32_t from, uint32_t to) {
    tflow::line_item part = item;
    part.first_glyph = from;
    part.glyph_count = to - from;
    return item_width(part);
  };
  if (lo > a) x += dir * (outside ? draw_part(item, a, lo, x, 0) : skip(a, lo));
  x += dir * draw_part(item, lo, hi, x, secondary ? 2 : 1);
  if (hi < b && outside) draw_part(item, hi, b, x, 0);
}

void paint_text_flow(view* v, element* block, tflow::text_flow& flow, gool::graphics* gx, gool::point origin,
                     const text_selection_paint* selection) {
  if (!block || !gx || flow.line_items.is_empty()) return;
  text_painter painter(v, block, flow, gx, origin, selection);
  painter.paint();
}

}  // namespace html
