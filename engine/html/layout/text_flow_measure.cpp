// A paragraph's intrinsic widths (its widest unbreakable segment, and its widest line between
// mandatory breaks, each with how many are that wide, so that an edit can keep them) and the
// letter spacing added to the natural advances after shaping.
#include <algorithm>
#include <cmath>

#include "html/css/pixels.h"
#include "html/dom/element.h"
#include "html/layout/layout_length.h"
#include "html/layout/text_flow.h"
#include "html/style/style.h"
#include "tool/format/saturate.h"

namespace html::tflow {

text_flow::span_widths text_flow::measure_span(view* v, element* block, uint32_t from, uint32_t to, bool lines_only) {
  span_widths w;
  w.known = true;
  // The line so far with its trailing white space, and its widest extent.
  float line = 0, widest = 0;
  uint32_t line_start = from;
  tab_line_ = UINT32_MAX;
  flow_cursor c;
  seek(c, from);
  flow_segment seg;
  while (c.pos < to) {
    uint32_t at = c.pos;
    // Only a placeholder can stand for an atomic inline element: text takes the walk itself.
    if (text[c.pos] != 0) walk_segment(v, block, c, unbounded, line_start, seg);
    else next_segment(v, block, c, unbounded, line_start, seg);
    if (c.pos <= at) break;
    float own = seg.width;
    if (seg.inline_element && !seg.inline_element->is_out_of_flow(v)) own = float(seg.inline_element->resolve_width(v, true));
    w.take_segment(own);
    widest = std::max(widest, line + seg.width + (lines_only ? seg.space : 0));
    line += seg.width + seg.space;
    if (seg.mandatory_break) {
      w.take_line(widest);
      line = widest = 0;
      line_start = c.pos;
    }
  }
  // A span that ends without a break ends its last line all the same.
  if (line > 0 || widest > 0 || w.lines == 0) w.take_line(widest);
  return w;
}

void text_flow::widths_of(const style* s, bool lines_only, int& min_width, int& max_width) const {
  // Inline boxes may ask for room past what a length holds.
  auto whole = [](float w) { return int32_t(tool::saturate_to(std::ceil(w), 0, layout_length_max)); };
  max_width = whole(widths_.line);
  min_width = lines_only ? max_width : whole(widths_.segment);
  if (!lines_only && s && (s->word_wrap == 1 || s->word_break == 2)) min_width = 10;
}

void text_flow::measure_intrinsic_widths(view* v, element* block, int& min_width, int& max_width) {
  const style* s = block->get_style(v);
  int32_t ws = s ? s->white_space : style::unset;
  bool lines_only = int_is_set(ws) && ws != style_marker::inherit && ws != 0 && ws != 3;
  // An edit that kept the widths exact measured what changed.
  if (edit_left_ == edit_left::widths_and_lines && widths_lines_only_ == lines_only) {
    edit_left_ = edit_left::lines;
    return widths_of(s, lines_only, min_width, max_width);
  }
  // Text that no run covers (its analysis failed) has no clusters to step over.
  uint32_t n = runs.is_empty() ? 0 : uint32_t(text.length());
  forget_known_segments();
  recording_segments_ = true;
  inline_layouts_skipped_ = false;
  sized_alone_.clear();
  widths_ = measure_span(v, block, 0, n, lines_only);
  widths_lines_only_ = lines_only;
  recording_segments_ = false;
  // The segments stay until the text changes: their array keeps no room to grow into.
  if (known_segments_.capacity() >= known_segments_.length() + 8) known_segments_ = tool::array<known_segment>(known_segments_.to_slice());
  widths_of(s, lines_only, min_width, max_width);
}

void text_flow::apply_letter_spacing(view* v, element* /*block*/) {
  forget_known_segments();
  uint32_t n = uint32_t(text.length());
  flow_cursor c;
  seek(c, 0);
  const style* spaced_style = nullptr;
  float spacing = 0;
  while (c.pos < n) {
    const text_run& r = runs[c.run];
    flow_cursor next = c;
    next_cluster(next);
    if (text[c.pos] == 0 && r.node && r.node->is_element()) {
      c = next;
      continue;
    }
    const style* s = r.get_style(v);
    if (s != spaced_style) {
      spaced_style = s;
      spacing = 0;
      if (s && !s->letter_spacing.is_undefined()) {
        pixels px(v, r.element());
        px.value = s->letter_spacing;
        spacing = px.height();
      }
    }
    if (spacing != 0 && next.pos < n) {
      const style* after = runs[next.run].get_style(v);
      bool joins = after == s || (after && !after->letter_spacing.is_undefined());
      uint32_t last = glyph_index(next);
      if (joins && last > glyph_index(c) && last - 1 < natural_advances.length()) natural_advances[last - 1] += spacing;
    }
    c = next;
  }
}

}  // namespace html::tflow
