// Text that overflows its box with "text-overflow" ellipsis or path-ellipsis: the items that
// fit, the first one that does not cut short, and the view's three dots after it; a path keeps
// its last part (from the last slash) whole at the right edge and shortens its head. Right to
// left, a generated ::marker holding the ellipsis character goes before the cut text. The boxes
// of inline elements are drawn under the items left shown, as they stand there.
#include <cmath>

#include "gool/graphics.h"
#include "gool/image.h"
#include "html/dom/element.h"
#include "html/layout/marker_element.h"
#include "html/layout/text_block.h"
#include "html/paint/text_painter.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "tool/containers/array.h"

namespace html {

float text_painter::ellipsis_size() const {
  tool::handle<gool::font> f = v ? v->get_font(block_style) : nullptr;
  return (f ? f->size : 16.0f) * 0.85f;
}

void text_painter::draw_ellipsis_dots(float x, int32_t line) {
  gool::image* dots = v ? v->get_ellipsis_image() : nullptr;
  if (!dots || line < 0 || size_t(line) >= flow.lines.length()) return;
  const tflow::text_line& l = flow.lines[size_t(line)];
  int32_t base = origin_y + l.top + l.baseline;
  gool::size natural = dots->get_size();
  float w = ellipsis_size() * 3.0f / 4.0f;
  float h = natural.width > 0 ? w * float(natural.height) / float(natural.width) : w / 6.0f;
  float left = float(origin_x) + x;
  // The dots fill with the text colour through a style of their own.
  tool::handle<style> ink(new style());
  ink->color = ink->fill = gool::packed_from_argb(text_color);
  const style* saved = graphics->current_style;
  graphics->current_style = ink.ptr();
  dots->draw(graphics, {left, float(base) - h, left + w, float(base)}, {}, 255);
  graphics->current_style = saved;
}

bool text_painter::cut_line(const tflow::line_item* items, size_t end, float limit, bool whole_last,
                            tool::array<tflow::line_item>& shown, float& dots_x, int32_t& dots_line) {
  size_t kept = end;
  while (kept > 0 && item_right(items[kept - 1]) >= limit) --kept;
  for (size_t i = 0; i < kept; ++i) shown.push(items[i]);
  if (whole_last && kept > 0) {
    dots_x = item_right(items[kept - 1]) + 2;
    dots_line = items[kept - 1].line;
    return true;
  }
  if (kept == end) return false;
  tflow::line_item cut = items[kept];
  dots_x = cut.truncate(flow, limit - item_left(cut), kept == 0) + 2;
  dots_line = cut.line;
  shown.push(std::move(cut));
  return true;
}

void text_painter::draw_shown(tool::slice<tflow::line_item> shown) {
  draw_inline_boxes(shown);
  for (const tflow::line_item& item : shown) draw_item(item);
}

void text_painter::draw_cut_line(const tflow::line_item* items, size_t end, float limit, bool whole_last) {
  tool::array<tflow::line_item> shown;
  float dots_x = 0;
  int32_t dots_line = -1;
  bool dots = cut_line(items, end, limit, whole_last, shown, dots_x, dots_line);
  draw_shown(shown.to_slice());
  if (dots) draw_ellipsis_dots(dots_x, dots_line);
}

void text_painter::draw_ellipsis() {
  size_t end = flow.line_items.length();
  bool multi = visible_lines != INT32_MIN;
  if (multi) {
    end = 0;
    while (end < flow.line_items.length() && flow.line_items[end].line < visible_lines) ++end;
  }
  draw_cut_line(flow.line_items.begin(), end, float(content_width) - ellipsis_size(), multi);
}

void text_painter::draw_rtl_ellipsis() {
  // Items run left to right on the line: from the right end, keep those clear of the first e
  // pixels, cut the one reaching into them from its left, and put the dots before it.
  float e = ellipsis_size();
  size_t n = flow.line_items.length(), first = n;
  while (first > 0 && item_left(flow.line_items[first - 1]) >= e) --first;
  tool::array<tflow::line_item> shown;
  for (size_t i = n; i > first; --i) shown.push(flow.line_items[i - 1]);
  float new_left = 0;
  if (first > 0) {
    tflow::line_item cut = flow.line_items[first - 1];
    new_left = cut.truncate(flow, item_right(cut) - e, first == n, true);
    shown.push(std::move(cut));
  }
  draw_shown(shown.to_slice());
  if (first > 0) draw_ellipsis_marker(new_left, shown.last().line);
}

void text_painter::draw_ellipsis_marker(float right, int32_t line) {
  if (!v || line < 0 || size_t(line) >= flow.lines.length()) return;
  element_handle m = create_marker_element(block, v, tool::wchars(u"\u2026", 1));
  text_block_layout_data* d = text_block::flow_of(*m, v);
  int32_t top = 0, height = 0, base = 0;
  if (!d) return;
  tool::handle<text_block_layout_data> hold(d);
  lay_out_marker(m.ptr(), v);
  if (!m->get_first_line_metrics(v, top, height, base)) return;
  const tflow::text_line& l = flow.lines[size_t(line)];
  d->color_override = gool::packed_from_argb(text_color);
  gool::point at{origin_x + int32_t(std::floor(right)) - m->get_size().width, origin_y + l.top + l.baseline - top - base};
  paint_text_flow(v, m.ptr(), *d, graphics, at, nullptr);
}

bool text_painter::draw_path_ellipsis() {
  size_t n = flow.line_items.length(), at = n;
  uint32_t split = 0;
  for (size_t i = n; i > 0 && at == n; --i) {
    const tflow::line_item& it = flow.line_items[i - 1];
    if (it.inline_element(v) || it.glyph_count == 0) continue;
    // The last slash of the item, else its last backslash, by the characters its glyphs show.
    for (char16_t mark : {u'/', u'\\'}) {
      for (uint32_t k = it.first_glyph + it.glyph_count; k > it.first_glyph && at == n; --k) {
        uint32_t c = flow.char_of_glyph(k - 1, false);
        if (c < flow.text.length() && flow.text[c] == mark) at = i - 1, split = k - 1;
      }
      if (at != n) break;
    }
  }
  if (at == n) return false;
  // The tail: from the mark to the end of the line, moved to end at the right edge.
  const tflow::line_item& host = flow.line_items[at];
  tflow::line_item head = host, tail = host;
  head.glyph_count = split - host.first_glyph;
  tail.first_glyph = split;
  tail.glyph_count = host.first_glyph + host.glyph_count - split;
  float tail_width = item_width(tail);
  for (size_t i = at + 1; i < n; ++i) tail_width += item_width(flow.line_items[i]);
  float tail_left = std::round(float(content_width) - tail_width);
  float shift = tail_left - (item_left(host) + item_width(head));
  tail.x = tail.is_rtl() ? tail_left + item_width(tail) : tail_left;
  // The head, shortened, and then the tail in line order.
  tool::array<tflow::line_item> heads;
  for (size_t i = 0; i < at; ++i) heads.push(flow.line_items[i]);
  if (head.glyph_count) heads.push(head);
  tool::array<tflow::line_item> shown;
  float dots_x = 0;
  int32_t dots_line = -1;
  bool dots = cut_line(heads.begin(), heads.length(), tail_left - ellipsis_size(), false, shown, dots_x, dots_line);
  shown.push(tail);
  for (size_t i = at + 1; i < n; ++i) {
    tflow::line_item moved = flow.line_items[i];
    moved.x += shift;
    shown.push(std::move(moved));
  }
  draw_shown(shown.to_slice());
  if (dots) draw_ellipsis_dots(dots_x, dots_line);
  return true;
}

}  // namespace html
