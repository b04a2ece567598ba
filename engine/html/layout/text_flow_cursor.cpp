// Walking a paragraph's text by clusters: the run that holds a position (searched on from the
// current run, so a walk in text order stays linear, else by halves), the next cluster, its
// glyphs and widths, and what the break flags allow after a unit.
#include <algorithm>

#include "html/dom/element.h"
#include "html/layout/text_collect.h"
#include "html/layout/text_flow.h"

namespace html::tflow {

void text_flow::seek(flow_cursor& c, uint32_t pos) const {
  c.pos = pos;
  if (runs.is_empty()) {
    c.run = -1;
    c.run_end = 0;
    return;
  }
  int32_t n = int32_t(runs.length());
  if (c.run >= 0 && c.run < n && pos >= runs[c.run].start && pos < runs[c.run].end()) return;
  // On from the cursor's run when the position lies ahead of it (a walk in text order), else
  // searched by halves.
  int32_t i = c.run >= 0 && c.run < n && pos >= runs[c.run].start ? c.run : run_of_char(pos);
  while (i + 1 < n && pos >= runs[i].end()) ++i;
  c.run = i;
  c.run_end = runs[i].end();
}

void text_flow::next_cluster(flow_cursor& c) const {
  if (c.run < 0) return;
  const text_run& r = runs[c.run];
  uint32_t end = r.end();
  uint32_t p = c.pos + 1;
  if (r.glyph_count > 0)
    while (p < end && cluster_map[p] == cluster_map[c.pos]) ++p;
  if (p >= end && c.run + 1 < int32_t(runs.length())) {
    c.run += 1;
    c.run_end = runs[c.run].end();
  }
  c.pos = p;
}

uint32_t text_flow::glyph_index(const flow_cursor& c) const {
  if (c.run < 0) return 0;
  const text_run& r = runs[c.run];
  if (c.pos >= r.end() || r.glyph_count <= 0 || c.pos < r.start) return r.first_glyph + uint32_t(std::max(r.glyph_count, 0));
  return r.first_glyph + cluster_map[c.pos];
}

float text_flow::width_between(const flow_cursor& a, const flow_cursor& b) const {
  if (b.pos <= a.pos) return 0;
  uint32_t from = glyph_index(a), to = glyph_index(b);
  // A cursor at a run's end reads as the next run's start: both name the same glyph.
  float w = 0;
  for (uint32_t g = from; g < to && g < natural_advances.length(); ++g) w += natural_advances[g];
  return w;
}

html::element* text_flow::inline_element_at(view* v, const flow_cursor& c) const {
  if (c.run < 0 || c.pos >= text.length() || text[c.pos] != 0) return nullptr;
  const text_run& r = runs[c.run];
  if (!r.node || !r.node->is_element()) return nullptr;
  auto* e = static_cast<html::element*>(r.node.ptr());
  // A BR stands for its line break whatever its display, and has no box to lay out.
  if (e->is_br()) return e;
  if (is_inline_flow(v, e)) return nullptr;
  e->ensure_layout(v);
  return e;
}

bool text_flow::is_breakable_space(uint32_t pos) const {
  return pos < char_flags.length() && (char_flags[pos] & char_flag::white_space) && text[pos] != 0xA0;
}

int text_flow::break_after(uint32_t pos) const {
  uint8_t after = char_flag::after(char_flags[pos]);
  // A neutral side defers to the next unit's condition before it.
  if (after == char_flag::neutral && pos + 1 < char_flags.length()) after = char_flag::before(char_flags[pos + 1]);
  if (after == char_flag::must_break) return 2;
  return after == char_flag::may_not_break ? 0 : 1;
}

}  // namespace html::tflow
