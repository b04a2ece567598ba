// Caret positions in a laid-out paragraph: flow indexes and the positions of nodes, the
// position under a point, the caret box of a position, and caret moves by cluster, character,
// line end and paragraph end. Lookups search the runs and lines by halves, so a move costs
// the log of the paragraph's size.
#include <algorithm>
#include <cmath>

#include "html/dom/element.h"
#include "html/layout/text_collect.h"
#include "html/layout/text_flow.h"

namespace html::tflow {
namespace {

bool positions_is_lead(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool positions_is_trail(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

uint32_t text_flow::glyph_of_char(uint32_t index) const {
  if (runs.is_empty()) return 0;
  flow_cursor c;
  c.run = run_of_char(index);
  c.pos = index;
  return glyph_index(c);
}

int32_t text_flow::run_of_char(uint32_t index) const {
  auto it = std::upper_bound(runs.begin(), runs.end(), index, [](uint32_t i, const text_run& r) { return i < r.start; });
  return it == runs.begin() ? 0 : int32_t(it - runs.begin()) - 1;
}

uint32_t text_flow::char_of_glyph(uint32_t glyph, bool after) const {
  if (runs.is_empty()) return 0;
  auto it = std::upper_bound(runs.begin(), runs.end(), glyph,
                             [](uint32_t g, const text_run& r) { return g < r.first_glyph + uint32_t(std::max(r.glyph_count, 0)); });
  if (it == runs.end()) return after ? uint32_t(text.length()) - 1 : 0;
  const text_run& r = *it;
  if (r.glyph_count <= 0) return r.start;
  uint16_t local = uint16_t(glyph < r.first_glyph ? 0 : glyph - r.first_glyph);
  const uint16_t* map = cluster_map.data();
  // The cluster holding the glyph: the last unit whose cluster starts at or before it.
  const uint16_t* past = std::upper_bound(map + r.start, map + r.end(), local);
  uint32_t last = past == map + r.start ? r.start : uint32_t(past - map) - 1;
  if (after) return last;
  return uint32_t(std::lower_bound(map + r.start, map + last, map[last]) - map);
}

bool text_flow::next_cluster_start(uint32_t index, uint32_t& out) const {
  if (index >= text.length() || runs.is_empty()) return false;
  flow_cursor c;
  seek(c, index);
  next_cluster(c);
  out = c.pos;
  return true;
}

bool text_flow::previous_cluster_start(uint32_t index, uint32_t& out) const {
  if (index == 0 || runs.is_empty()) return false;
  uint32_t i = std::min(index, uint32_t(text.length())) - 1;
  const text_run& r = runs[run_of_char(i)];
  while (i > r.start && r.glyph_count > 0 && cluster_map[i - 1] == cluster_map[i]) --i;
  out = i;
  return true;
}

int32_t text_flow::line_of_char(uint32_t index) const {
  if (lines.is_empty()) return -1;
  if (index >= text.length()) return int32_t(lines.length()) - 1;
  auto it = std::upper_bound(lines.begin(), lines.end(), index, [](uint32_t i, const text_line& l) { return i < l.first_char; });
  if (it == lines.begin()) return -1;
  int32_t line = int32_t(it - lines.begin()) - 1;
  return index < lines[line].end_char ? line : -1;
}

uint32_t text_flow::last_caret_char() const {
  size_t n = text.length();
  if (n >= 2 && text[n - 1] == u'\n') return uint32_t(n - 2);
  return n ? uint32_t(n - 1) : 0;
}

int32_t text_flow::char_index_of(element* block, const bookmark& b, bool adjust_after, bool& rtl) const {
  rtl = false;
  if (runs.is_empty() || !b.is_valid()) return -1;
  // Inside an atomic inline element: its placeholder.
  node* n = b.target.ptr();
  element* top = n->is_element() ? static_cast<element*>(n) : n->get_layout_parent();
  while (top && top != block && top->get_layout_parent() != block) top = top->get_layout_parent();
  if (top && top != block && top != n->parent())
    for (const text_run& r : runs)
      if (r.node.ptr() == top && text[r.start] == 0) return int32_t(r.start + (b.after ? 1 : 0));
  int32_t pos = b.at();
  // A position among an element's children: the edge of that child's text.
  if (n->is_element()) {
    tool::slice<node_handle> children = static_cast<element*>(n)->get_child_nodes_slice();
    if (pos >= 0 && size_t(pos) < children.length) n = children[size_t(pos)].ptr();
    // After the block's own last child: the end of its text.
    else if (n == block && pos >= 0) return int32_t(last_caret_char()) + 1;
  }
  if (n != b.target.ptr()) {
    int32_t first = -1, last = -1;
    for (const text_run& r : runs)
      if (r.node.ptr() == n) {
        if (first < 0) first = int32_t(r.start);
        last = int32_t(r.end());
      }
    if (first >= 0) return b.after ? last : first;
    n = b.target.ptr();
  }
  int32_t best = -1;
  int64_t best_distance = INT64_MAX;
  for (const text_run& r : runs) {
    if (r.node.ptr() != n) continue;
    if (pos >= r.node_offset && pos < r.node_offset + int32_t(r.length)) {
      rtl = r.is_rtl();
      return int32_t(r.start) + pos - r.node_offset + (adjust_after && b.after ? 1 : 0);
    }
    int64_t to_start = std::llabs(int64_t(pos) - r.node_offset), to_end = std::llabs(int64_t(pos) - r.node_offset - r.length);
    if (to_start < best_distance) best_distance = to_start, best = int32_t(r.start);
    if (to_end < best_distance) best_distance = to_end, best = int32_t(r.end());
  }
  return best;
}

bookmark text_flow::bookmark_at(uint32_t index, bool after) const {
  size_t n = text.length();
  if (!n || runs.is_empty()) return {};
  uint32_t i = index;
  bool aft = false;
  if (i >= n) {
    i = uint32_t(n - 1);
    aft = true;
  } else if (after && i > 0) {
    i -= 1;
    aft = true;
  }
  // The caret never stands after a paragraph's final line end.
  if (aft && i == n - 1 && text[i] == u'\n') aft = false;
  const text_run& r = runs[run_of_char(i)];
  if (r.node && r.node->is_element() && text[r.start] == 0) {
    // An atomic element answers with its own edges, which are caret stops.
    if (r.node->is_atomic_inline(nullptr)) return aft ? r.node->make_end_position() : r.node->make_start_position();
    return r.node->get_position_in_parent(aft);
  }
  bookmark b;
  b.target = r.node;
  b.pos = int32_t(i - r.start) + r.node_offset;
  b.after = aft;
  return b;
}

bool text_flow::get_text_position(view* v, element* block, const bookmark& b, text_position& out) const {
  if (!b.is_valid() || line_items.is_empty()) return false;
  bool rtl = false;
  int32_t index = std::max(char_index_of(block, b, true, rtl), 0);
  uint32_t g = glyph_of_char(uint32_t(std::min<size_t>(size_t(index), text.length())));
  int32_t found = -1;
  for (int32_t i = 0; i < int32_t(line_items.length()) && found < 0; ++i)
    if (g >= line_items[i].first_glyph && g < line_items[i].first_glyph + line_items[i].glyph_count) found = i;
  for (int32_t i = 0; i < int32_t(line_items.length()) && found < 0; ++i)
    if (g == line_items[i].first_glyph + line_items[i].glyph_count) found = i;
  if (found < 0) found = 0;
  const line_item& it = line_items[found];
  float before = 0;
  for (uint32_t k = it.first_glyph; k < g && k < it.first_glyph + it.glyph_count; ++k) before += advances[k];
  float sign = it.is_rtl() ? -1.0f : 1.0f;
  out.leading = it.x + sign * before;
  bool past = g >= it.first_glyph + it.glyph_count;
  out.trailing = past ? out.leading : out.leading + sign * (advances[g] - 1);
  const text_line& l = lines[std::clamp<int32_t>(it.line, 0, int32_t(lines.length()) - 1)];
  out.line = it.line;
  out.line_top = l.top;
  out.line_bottom = l.top + l.height - 1;
  int ascent = 0, descent = 0, x_height = 0;
  if (it.font) it.font->metrics(ascent, descent, x_height, it.font->size);
  out.glyph_top = std::max(l.top, l.top + l.baseline - ascent);
  out.glyph_bottom = std::min(out.line_bottom, l.top + l.baseline + descent);
  // An item without a font (a BR) has no glyph height: the caret there spans the line.
  if (!it.font) out.glyph_top = l.top, out.glyph_bottom = out.line_bottom;
  out.after = b.after;
  // On the block itself the caret stands in its text, not beside an element.
  out.kind = b.target->is_element() && b.target.ptr() != block ? text_position::element_caret : text_position::text_caret;
  // The caret is one pixel wide at the glyph's leading edge, never the glyph's box: drawn that
  // wide it would hide the character after it.
  int32_t x = int32_t(std::floor(out.leading + 0.5f));
  out.caret_box = out.kind == text_position::element_caret ? gool::rect{x, out.line_top, x + 1, out.line_bottom}
                                                             : gool::rect{x, out.glyph_top, x + 1, out.glyph_bottom};
  out.block = block;
  return true;
}

bool text_flow::move_caret(view* v, element* block, bookmark& b, int kind, tool::array<char16_t>* passed) const {
  uint32_t n = uint32_t(text.length());
  if (!n || runs.is_empty()) return false;
  bool rtl = false;
  int32_t index = char_index_of(block, b, false, rtl);
  // A position the flow does not know stays where it is.
  if (index < 0 && kind != 0 && kind != 1 && kind != 10 && kind != 11) return false;
  // The caret's place: before the character at caret.
  uint32_t caret = index < 0 ? 0 : uint32_t(index) + (b.after ? 1 : 0);
  switch (kind) {
    case 0:
    case 1:
      if (!(kind == 0 ? step_left(block, b) : step_right(block, b))) b = block->get_position_in_parent(kind == 1);
      break;
    case 2: {
      if (caret > last_caret_char()) {
        b = block->get_position_in_parent(true);
        break;
      }
      uint32_t step = caret + 1 < n && positions_is_lead(text[caret]) && positions_is_trail(text[caret + 1]) ? 2 : 1;
      if (passed)
        for (uint32_t i = caret; i < caret + step; ++i)
          if (text[i]) passed->push(text[i]);
      b = bookmark_at(caret + step, !b.after);
      break;
    }
    case 3: {
      // From the end as from anywhere else: back by one character; before the first one, the
      // position before the block.
      if (caret == 0) {
        b = block->get_position_in_parent(false);
        break;
      }
      uint32_t to = std::min(caret, n) - 1;
      if (to > 0 && positions_is_trail(text[to]) && positions_is_lead(text[to - 1])) --to;
      b = bookmark_at(to, false);
      break;
    }
    case 8:
    case 9: {
      int32_t line = line_of_char(std::min(caret, n - 1));
      if (line < 0) return false;
      const style* s = block->get_style(v);
      bool last = (kind == 9) != (s && s->direction == 1);
      b = last ? line_last_position(v, block, line) : line_first_position(line);
      break;
    }
    case 10: b = bookmark_at(0, false); break;
    case 11: {
      uint32_t last = last_caret_char();
      bool line_end = text[last] == u'\n';
      b = bookmark_at(last + (line_end ? 0 : 1), !line_end);
      break;
    }
    default: break;
  }
  return b.is_live();
}

}  // namespace html::tflow
