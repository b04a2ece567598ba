// A line's characters in visual order, the visually first and last caret positions of a line,
// and caret steps one cluster to the left or right, which run backwards in text order through
// right-to-left text.
#include <algorithm>

#include "html/dom/element.h"
#include "html/layout/text_flow.h"

namespace html::tflow {

bool text_flow::visual_chars_of_line(int32_t line, tool::array<uint32_t>& out) const {
  out.clear();
  if (line < 0 || line >= int32_t(lines.length())) return false;
  const text_line& l = lines[line];
  tool::array<int32_t> order;
  visual_run_order(l.first_char, l.end_char, order);
  for (int32_t i : order) {
    const text_run& r = runs[i];
    uint32_t from = std::max(r.start, l.first_char), to = std::min(r.end(), l.end_char);
    if (from >= to) continue;
    if (!r.is_rtl())
      for (uint32_t c = from; c < to; ++c) out.push(c);
    else
      for (uint32_t c = to; c-- > from;) out.push(c | visual_after_bit);
  }
  return true;
}

bookmark text_flow::char_position(uint32_t index, bool after) const { return bookmark_at(after ? index + 1 : index, after); }

bookmark text_flow::line_first_position(int32_t line) const {
  tool::array<uint32_t> chars;
  if (!visual_chars_of_line(line, chars)) return {};
  if (chars.is_empty()) return bookmark_at(lines[line].first_char, false);
  return char_position(chars[0] & ~visual_after_bit, (chars[0] & visual_after_bit) != 0);
}

bookmark text_flow::line_last_position(view* v, element* block, int32_t line) const {
  tool::array<uint32_t> chars;
  if (!visual_chars_of_line(line, chars)) return {};
  if (chars.is_empty()) return bookmark_at(lines[line].first_char, false);
  uint32_t c = chars.last() & ~visual_after_bit;
  bool rtl = (chars.last() & visual_after_bit) != 0;
  // A line end or thin space is stepped over: the caret stands before it.
  if ((text[c] == u'\n' || text[c] == 0x2009) && c > lines[line].first_char) return normalized(v, block, char_position(c, false));
  return normalized(v, block, char_position(c, !rtl));
}

bool text_flow::step_horizontally(element* block, bookmark& b, bool right) const {
  bool rtl = false;
  int32_t index = char_index_of(block, b, false, rtl);
  if (index < 0) {
    if (lines.is_empty()) return false;
    b = right ? line_first_position(0) : line_last_position(nullptr, nullptr, int32_t(lines.length()) - 1);
    return b.is_valid();
  }
  uint32_t n = uint32_t(text.length());
  // The caret's place: before the character at caret.
  uint32_t caret = uint32_t(index) + (b.after ? 1 : 0);
  bool forward = right != rtl;
  uint32_t to = 0;
  bool moved = forward ? caret < n && next_cluster_start(caret, to) : previous_cluster_start(caret, to);
  if (!moved) return false;
  b = bookmark_at(to, forward);
  return true;
}

bool text_flow::step_left(element* block, bookmark& b) const { return step_horizontally(block, b, false); }

bool text_flow::step_right(element* block, bookmark& b) const { return step_horizontally(block, b, true); }

}  // namespace html::tflow
