// An edit of a paragraph's preformatted text taken into its flow without analysing the rest: the
// paragraphs it changed, analysed alone, replace theirs in the text, the break flags, the runs
// and the glyphs; their lines are laid out again (text_flow_lines.cpp) and the runs, segments
// and lines after them move their indices, a few stores each. The intrinsic widths follow unless
// the paragraphs held the last of the widest and became narrower.
#include <algorithm>
#include <utility>

#include "html/dom/element.h"
#include "html/layout/box_sizing.h"
#include "html/layout/text_flow.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html::tflow {
namespace {

// Replaces the items [start, end) of the array by those of fresh, moving the tail once.
template <class T>
void edit_replace_items(tool::array<T>& a, size_t start, size_t end, tool::array<T>& fresh) {
  const size_t n = a.length(), removed = end - start, count = fresh.length();
  if (count > removed) {
    a.resize(n + count - removed);
    std::move_backward(a.data() + end, a.data() + n, a.data() + n + count - removed);
  } else if (count < removed) {
    std::move(a.data() + end, a.data() + n, a.data() + start + count);
    a.resize(n - removed + count);
  }
  std::move(fresh.begin(), fresh.end(), a.data() + start);
}

bool edit_left_to_right(const text_run& r) { return (r.level() & 1) == 0; }

}  // namespace

bool text_flow::takes_paragraphs(const floats_place& floats, uint32_t start, uint32_t old_end, const text_flow& fresh,
                                 int32_t& first_run, int32_t& end_run) const {
  const uint32_t n = uint32_t(text.length());
  if (start >= n || old_end > n || old_end <= start || fresh.runs.is_empty() || lines.is_empty() ||
      !inline_boxes.is_empty() || floats_beside(floats))
    return false;
  // The range starts and ends runs and lines.
  first_run = run_of_char(start);
  end_run = old_end < n ? run_of_char(old_end) : int32_t(runs.length());
  if (first_run < 0 || runs[first_run].start != start || (old_end < n && runs[end_run].start != old_end)) return false;
  const size_t first_line = line_from(start), end_line = line_from(old_end);
  if (first_line >= lines.length() || lines[first_line].first_char != start ||
      (end_line < lines.length() && lines[end_line].first_char != old_end))
    return false;
  // Left to right throughout, the paragraphs' levels stay.
  if (!std::all_of(runs.begin() + first_run, runs.begin() + end_run, edit_left_to_right) ||
      !std::all_of(fresh.runs.begin(), fresh.runs.end(), edit_left_to_right))
    return false;
  // Units of no script of their own take the script before them, those at the start the first
  // after them: the paragraphs alone start with the script the text before them ends with, and
  // end with the one they ended with, or the text around them would take another.
  if (first_run > 0 && runs[first_run - 1].script() != fresh.runs[0].script()) return false;
  return size_t(end_run) >= runs.length() || runs[end_run - 1].script() == fresh.runs.last().script();
}

void text_flow::splice_analysis(uint32_t start, uint32_t old_end, int32_t first_run, int32_t end_run, text_flow& fresh,
                                const node* edited) {
  const uint32_t first_glyph = runs[first_run].first_glyph;
  const uint32_t end_glyph = size_t(end_run) < runs.length() ? runs[end_run].first_glyph : uint32_t(natural_advances.length());
  const int32_t chars = int32_t(fresh.text.length()) - int32_t(old_end - start);
  const int32_t glyphs = int32_t(fresh.natural_advances.length()) - int32_t(end_glyph - first_glyph);
  edit_replace_items(text, start, old_end, fresh.text);
  edit_replace_items(char_flags, start, old_end, fresh.char_flags);
  // The paragraphs alone start the text, where nothing breaks before them; here the condition
  // before their first unit is the one after the line feed before it.
  if (start > 0)
    char_flags[start] = uint8_t((char_flags[start] & ~char_flag::before_mask) | char_flag::after(char_flags[start - 1]));
  edit_replace_items(cluster_map, start, old_end, fresh.cluster_map);
  edit_replace_items(glyph_data, first_glyph, end_glyph, fresh.glyph_data);
  edit_replace_items(natural_advances, first_glyph, end_glyph, fresh.natural_advances);
  edit_replace_items(advances, first_glyph, end_glyph, fresh.advances);
  edit_replace_items(glyph_offsets, first_glyph, end_glyph, fresh.glyph_offsets);
  for (text_run& r : fresh.runs) {
    r.start += start;
    r.first_glyph += first_glyph;
  }
  for (size_t i = size_t(end_run); i < runs.length(); ++i) {
    text_run& r = runs[i];
    r.start += uint32_t(chars);
    r.first_glyph += uint32_t(glyphs);
    if (r.node.ptr() == edited) r.node_offset += chars;
  }
  edit_replace_items(runs, size_t(first_run), size_t(end_run), fresh.runs);
  for (size_t i = size_t(first_run); i < runs.length(); ++i) runs[i].next = i + 1 < runs.length() ? int32_t(i + 1) : -1;
}

void text_flow::splice_known_segments(uint32_t start, uint32_t old_end, int32_t char_delta, int32_t run_delta,
                                      tool::array<known_segment>& fresh) {
  auto from = [&](uint32_t at) {
    return size_t(std::lower_bound(known_segments_.begin(), known_segments_.end(), at,
                                   [](const known_segment& k, uint32_t p) { return k.from < p; }) -
                  known_segments_.begin());
  };
  const size_t first = from(start), end = from(old_end);
  for (size_t i = end; i < known_segments_.length(); ++i) {
    known_segment& k = known_segments_[i];
    k.from += uint32_t(char_delta);
    k.to.pos += uint32_t(char_delta);
    k.to.run += run_delta;
  }
  edit_replace_items(known_segments_, first, end, fresh);
  known_hint_ = 0;
}

bool text_flow::replace_paragraphs(view* v, element* block, const floats_place& floats, uint32_t start, uint32_t old_end,
                                   text_flow& fresh, const node* edited) {
  int32_t first_run = 0, end_run = 0;
  if (!takes_paragraphs(floats, start, old_end, fresh, first_run, end_run)) return false;
  const uint32_t new_end = start + uint32_t(fresh.text.length());
  const int32_t char_delta = int32_t(new_end) - int32_t(old_end);
  const int32_t run_delta = int32_t(fresh.runs.length()) - (end_run - first_run);
  const uint32_t end_glyph = size_t(end_run) < runs.length() ? runs[end_run].first_glyph : uint32_t(natural_advances.length());
  const int32_t glyph_delta = int32_t(fresh.natural_advances.length()) - int32_t(end_glyph - runs[first_run].first_glyph);
  // The old paragraphs' widths, taken out of the text's once the new ones are measured.
  span_widths widths = widths_;
  const span_widths removed = widths.known ? measure_span(v, block, start, old_end, widths_lines_only_) : span_widths();
  const bool segments_known = !known_segments_.is_empty();
  splice_analysis(start, old_end, first_run, end_run, fresh, edited);
  // The new paragraphs measured, their segments recorded apart and put in place of the old.
  tool::array<known_segment> segments;
  std::swap(known_segments_, segments);
  recording_segments_ = segments_known;
  const span_widths added = measure_span(v, block, start, new_end, widths_lines_only_);
  recording_segments_ = false;
  std::swap(known_segments_, segments);
  if (segments_known) splice_known_segments(start, old_end, char_delta, run_delta, segments);
  else known_segments_.clear();
  if (widths.known) widths.known = widths.replace(removed, added);
  splice_lines(v, block, floats, start, old_end, new_end, glyph_delta);
  widths_ = widths;
  edit_left_ = widths.known ? edit_left::widths_and_lines : edit_left::lines;
  edit_span_ = v->get_float_free_span(block, floats, block->has_layout_data() ? inner_edge(*block->layout, 1) : 0);
  return true;
}

}  // namespace html::tflow
