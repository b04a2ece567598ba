// The boxes of plain inline elements under a paragraph's text: one fragment per line the
// element spans, from its first to its last glyph the line shows there (right-to-left parts
// included), as high as the element's font plus its vertical padding and borders. The boxes are
// sliced where the lines break them: the first fragment carries the start edge (the left one,
// the right one for a right-to-left element) with its border and rounded corners, the last one
// the end edge; the background follows each fragment.
#include <algorithm>
#include <cmath>
#include <optional>

#include "gool/graphics.h"
#include "gool/paint_guards.h"
#include "html/dom/element.h"
#include "html/layout/text_flow.h"
#include "html/paint/box_paint.h"
#include "html/paint/text_painter.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "tool/format/saturate.h"

namespace html {

namespace {

enum inline_box_side { box_left = 0, box_top = 1, box_right = 2, box_bottom = 3 };

// The part of a box on one line, left to right in flow coordinates, and whether it holds the
// box's first and last glyphs.
struct inline_fragment {
  float left = 0, right = 0;
  bool found = false, starts = false, ends = false;
};

void inline_fragment_take(inline_fragment& f, const tflow::text_flow& flow, const tflow::line_item& item,
                          const tflow::inline_box& box) {
  uint32_t a = std::max(item.first_glyph, box.first_glyph);
  uint32_t b = std::min(item.first_glyph + item.glyph_count, box.end_glyph);
  if (a >= b) return;
  // Along the item's direction from its start x: the glyphs before the part, then the part less
  // the insets of the box's ends it holds.
  bool starts = a == box.first_glyph, ends = b == box.end_glyph;
  float before = flow.advance_sum(item.first_glyph, a - item.first_glyph);
  float from = before + (starts ? box.start_inset : 0);
  float to = before + flow.advance_sum(a, b - a) - (ends ? box.end_inset : 0);
  float sign = item.is_rtl() ? -1.0f : 1.0f;
  float x0 = item.x + sign * from, x1 = item.x + sign * to;
  if (x1 < x0) std::swap(x0, x1);
  f.left = f.found ? std::min(f.left, x0) : x0;
  f.right = f.found ? std::max(f.right, x1) : x1;
  f.found = true;
  f.starts |= starts;
  f.ends |= ends;
}

int32_t inline_box_whole(double v) { return int32_t(tool::saturate_to(v, -layout_length_max, layout_length_max)); }

}  // namespace

bool text_painter::has_inline_box(const element* e) const {
  for (const tflow::inline_box& box : flow.inline_boxes)
    if (box.e.ptr() == e) return true;
  return false;
}

void text_painter::draw_inline_boxes(tool::slice<tflow::line_item> items) {
  if (flow.inline_boxes.is_empty() || !v || v->is_painting_selection_only()) return;
  // The items come line by line: each line's run of them.
  for (size_t from = 0; from < items.length;) {
    size_t to = from + 1;
    while (to < items.length && items[to].line == items[from].line) ++to;
    int32_t line = items[from].line;
    if (line >= 0 && size_t(line) < flow.lines.length()) {
      tool::slice<tflow::line_item> shown = items.sub(from, to - from);
      // The line's glyphs, so that boxes elsewhere cost one comparison.
      uint32_t first = UINT32_MAX, end = 0;
      for (const tflow::line_item& item : shown) {
        first = std::min(first, item.first_glyph);
        end = std::max(end, item.first_glyph + item.glyph_count);
      }
      for (const tflow::inline_box& box : flow.inline_boxes)
        if (box.first_glyph < end && first < box.end_glyph) draw_inline_box(box, flow.lines[size_t(line)], shown);
    }
    from = to;
  }
}

void text_painter::draw_inline_box(const tflow::inline_box& box, const tflow::text_line& line,
                                   tool::slice<tflow::line_item> shown) {
  element* e = box.e.ptr();
  if (!e || !e->is_visible(v)) return;
  inline_fragment f;
  for (const tflow::line_item& item : shown) inline_fragment_take(f, flow, item, box);
  const style* s = e->get_style(v);
  tool::handle<gool::font> font = f.found ? v->get_font(s) : nullptr;
  if (!font) return;
  // Sliced: the start edge on the first fragment, the end edge on the last.
  bool rtl = s->direction == 1;
  bool left_edge = rtl ? f.ends : f.starts, right_edge = rtl ? f.starts : f.ends;
  gool::size reference{content_width, 0};
  int widths[4] = {};
  for (int side = 0; side < 4; ++side)
    if (s->side_has_border(side)) widths[side] = paint_pixels(v, e, s->used_border_width(side), reference, true);
  if (!left_edge) widths[box_left] = 0;
  if (!right_edge) widths[box_right] = 0;
  uint8_t corners = (left_edge ? style::corner_top_left | style::corner_bottom_left : 0) |
                    (right_edge ? style::corner_top_right | style::corner_bottom_right : 0);
  int ascent = 0, descent = 0, x_height = 0;
  font->metrics(ascent, descent, x_height, font->size);
  // The box stands where its own text does: on the line's baseline, or at the line's top,
  // middle or bottom for those alignments.
  int32_t valign = s->vertical_align > 0 ? s->vertical_align : 0;
  int64_t base = int64_t(origin_y) + line.top + baseline_in_line(valign, line, ascent, descent, e);
  int64_t top = base - ascent - paint_pixels(v, e, s->padding[box_top], reference, false) - widths[box_top];
  int64_t bottom = base + descent + paint_pixels(v, e, s->padding[box_bottom], reference, false) + widths[box_bottom];
  gool::rect r{inline_box_whole(double(origin_x) + std::floor(f.left)), clamp_layout_length(top),
               inline_box_whole(double(origin_x) + std::ceil(f.right)), clamp_layout_length(bottom)};
  if (r.right <= r.left) return;
  std::optional<gool::layer> faded;
  if (uint8_t opacity = inline_opacity(e); opacity < 255) faded.emplace(graphics, fade_area(), opacity, nullptr);
  s->draw_background_box(v, graphics, r, e, corners);
  s->draw_border_box(v, graphics, r, widths, e, corners);
}

}  // namespace html
