// The boxes of plain inline elements under a paragraph's text: one fragment per line the
// element spans, from its first to its last glyph on that line, as high as its font plus its
// vertical padding and borders. The first fragment starts at its border box and carries the left
// border, the last ends at its border box and carries the right one; the background and the
// rounded corners follow each fragment.
#include <algorithm>
#include <optional>

#include "gool/graphics.h"
#include "gool/paint_guards.h"
#include "html/dom/element.h"
#include "html/layout/text_flow.h"
#include "html/paint/box_paint.h"
#include "html/paint/text_painter.h"
#include "html/style/style.h"

namespace html {

namespace {

enum inline_box_side { box_left = 0, box_top = 1, box_right = 2, box_bottom = 3 };

float inline_box_advances(const tflow::text_flow& flow, uint32_t first, uint32_t end) {
  float sum = 0;
  for (uint32_t g = first; g < end && g < flow.advances.length(); ++g) sum += flow.advances[g];
  return sum;
}

}  // namespace

bool text_painter::has_inline_box(const element* e) const {
  for (const tflow::inline_box& box : flow.inline_boxes)
    if (box.e.ptr() == e) return true;
  return false;
}

void text_painter::draw_inline_boxes() {
  if (flow.inline_boxes.is_empty() || (v && v->is_painting_selection_only())) return;
  for (const tflow::text_line& line : flow.lines) {
    if (line.first_item > line.last_item || size_t(line.last_item) >= flow.line_items.length()) continue;
    const gool::rect& clip = graphics->clip_box;
    if (!clip.is_empty() && (origin_y + line.top > clip.bottom || origin_y + line.top + line.height < clip.top)) continue;
    // The line's glyphs, so that boxes elsewhere cost one comparison.
    uint32_t first = UINT32_MAX, end = 0;
    for (int32_t i = line.first_item; i <= line.last_item; ++i) {
      const tflow::line_item& item = flow.line_items[size_t(i)];
      first = std::min(first, item.first_glyph);
      end = std::max(end, item.first_glyph + item.glyph_count);
    }
    for (const tflow::inline_box& box : flow.inline_boxes)
      if (box.first_glyph < end && first < box.end_glyph) draw_inline_box(box, line);
  }
}

void text_painter::draw_inline_box(const tflow::inline_box& box, const tflow::text_line& line) {
  element* e = box.e.ptr();
  if (!e || !e->is_visible(v)) return;
  // The fragment: the part of the box's glyphs on this line, left to right.
  float left = 0, right = 0;
  bool found = false, starts = false, ends = false;
  const tflow::line_item* sample = nullptr;
  for (int32_t i = line.first_item; i <= line.last_item; ++i) {
    const tflow::line_item& item = flow.line_items[size_t(i)];
    uint32_t a = std::max(item.first_glyph, box.first_glyph);
    uint32_t b = std::min(item.first_glyph + item.glyph_count, box.end_glyph);
    if (a >= b || item.is_rtl()) continue;
    float x0 = item.x + inline_box_advances(flow, item.first_glyph, a);
    float x1 = x0 + inline_box_advances(flow, a, b);
    if (a == box.first_glyph) starts = true, x0 += box.start_inset;
    if (b == box.end_glyph) ends = true, x1 -= box.end_inset;
    left = found ? std::min(left, x0) : x0;
    right = found ? std::max(right, x1) : x1;
    if (!sample) sample = &item;
    found = true;
  }
  if (!found || !sample || !sample->font) return;
  const style* s = e->get_style(v);
  gool::size reference{content_width, 0};
  int widths[4] = {};
  for (int side = 0; side < 4; ++side)
    if (s->side_has_border(side)) widths[side] = paint_pixels(v, e, s->used_border_width(side), reference, true);
  if (!starts) widths[box_left] = 0;
  if (!ends) widths[box_right] = 0;
  int ascent = 0, descent = 0, x_height = 0;
  sample->font->metrics(ascent, descent, x_height, sample->font->size);
  // The box stands where its own text does: on the line's baseline, or at the line's top,
  // middle or bottom for those alignments.
  int32_t valign = s->vertical_align > 0 ? s->vertical_align : 0;
  int32_t base = origin_y + line.top + baseline_in_line(valign, line, ascent, descent, e);
  int32_t top = base - ascent - paint_pixels(v, e, s->padding[box_top], reference, false) - widths[box_top];
  int32_t bottom = base + descent + paint_pixels(v, e, s->padding[box_bottom], reference, false) + widths[box_bottom];
  gool::rect r{origin_x + int32_t(std::floor(left)), top, origin_x + int32_t(std::ceil(right)), bottom};
  if (r.right <= r.left) return;
  std::optional<gool::layer> faded;
  if (uint8_t opacity = inline_opacity(e); opacity < 255) faded.emplace(graphics, fade_area(), opacity, nullptr);
  s->draw_background_box(v, graphics, r, e);
  s->draw_border_box(v, graphics, r, widths, e);
}

}  // namespace html
