// Grid track measuring: single-track and spanning cell contributions, span sizes and the
// minimum and maximum content lengths of an axis.
#include "html/layout/grid/grid_tracks.h"

#include <algorithm>

#include "html/layout/layout_length.h"

namespace html {

namespace {

// Markers (unset, inherit) read as 0; an unset value loses to any other when the larger is kept.
int32_t grid_value(int32_t v) { return layout_length_or_zero(v); }

void grid_keep_larger(int32_t& into, int32_t v) {
  if (v == INT32_MIN || v == INT32_MIN + 1) return;
  if (into == INT32_MIN || into == INT32_MIN + 1 || v > into) into = v;
}

// Pixels and weight are compared separately, so a gap can end up with the pixels of one cell and
// the weight of another.
void grid_join_gap(grid_track& r, flex_size m) {
  grid_keep_larger(r.gap_min, m.px);
  r.gap_flex = std::max(r.gap_flex, m.flex);
}

}  // namespace

// The number of records stays and each goes back to its defaults; solved_align and solved_offset
// are left as they were.
void grid_track_list::reset_measures() {
  for (grid_track& r : tracks) r = grid_track();
  spans.clear();
  solved_size = 0;
}

void grid_track_list::resize(size_t n) {
  size_t old = tracks.length();
  tracks.resize(n);
  for (size_t i = old; i < n; ++i) tracks[i] = grid_track();
}

// Record t + 1 must exist too, because it takes the trailing gap: a cell in track 0 of an empty
// list makes two records.
void grid_track_list::add_cell(int32_t t, const grid_cell_size& cell, flex_size leading, flex_size trailing) {
  if (t < 0) return;
  if (tracks.length() < size_t(t) + 2) resize(size_t(t) + 2);
  grid_track& r = tracks[size_t(t)];
  if (cell.min > r.min) r.min = r.size = cell.min;
  int32_t preferred = cell.preferred < cell.min ? cell.min : cell.preferred;
  if (cell.fixed != INT32_MIN && cell.fixed != INT32_MIN + 1) {
    // The smallest fixed size caps the track, while preferred keeps the largest need after each
    // cell's own cap. Min 40, preferred 100 and fixed 60 give max 60 and preferred 60.
    r.max = std::min(r.max, cell.fixed);
    preferred = std::min(preferred, cell.fixed);
  }
  r.preferred = std::max(r.preferred, preferred);
  r.flex = std::max(r.flex, cell.flex);
  grid_join_gap(r, leading);
  grid_join_gap(tracks[size_t(t) + 1], trailing);
}

void grid_track_list::add_spanning_cell(int32_t first, int32_t last, const grid_cell_size& cell, flex_size leading,
                                        flex_size trailing) {
  if (first < 0 || last < first) return;
  if (tracks.length() < size_t(last) + 2) resize(size_t(last) + 2);
  grid_join_gap(tracks[size_t(first)], leading);
  grid_join_gap(tracks[size_t(last) + 1], trailing);
  int64_t covered = tracks[size_t(first)].min;
  // Gaps between the spanned tracks count as covered, the one before the first track does not.
  for (int32_t i = first + 1; i <= last; ++i) covered += int64_t(grid_value(tracks[size_t(i)].gap_min)) + tracks[size_t(i)].min;
  bool fixed = cell.fixed != INT32_MIN;
  // Adding cells can only raise minimums and gaps, so a span dropped here as covered stays covered
  // by later cells.
  if (cell.min < covered && !fixed && cell.flex == 0) return;
  grid_span s;
  s.min = cell.min;
  // An inherit marker limits the span to 0, while an unset size leaves it without a limit.
  s.max = !fixed ? grid_track::no_limit : cell.fixed == INT32_MIN + 1 ? 0 : cell.fixed;
  s.flex = cell.flex;
  s.first = first;
  s.last = last;
  spans.push(s);
}

// Works on solved sizes and gaps: tracks of 50 and 30 with a gap of 4 between them give 84. A last
// beyond the records is cut off.
int32_t grid_track_list::span_size(int32_t first, int32_t last) const {
  if (first < 0 || size_t(first) >= tracks.length()) return 0;
  int64_t sum = tracks[size_t(first)].size;
  for (int32_t i = first + 1; i <= last && size_t(i) < tracks.length(); ++i)
    sum += int64_t(tracks[size_t(i)].gap) + tracks[size_t(i)].size;
  return clamp_layout_length(sum);
}

int32_t grid_track_list::min_content() const {
  const size_t n = tracks.length();
  if (n == 0) return 0;
  // w(i) per record, then the unmet part of each span spread front to back.
  tool::array<int64_t> w(n);
  for (size_t i = 0; i < n; ++i) w[i] = int64_t(tracks[i].min) + grid_value(tracks[i].gap_min);
  for (const grid_span& s : spans) {
    if (size_t(s.last) >= n) continue;
    int64_t b = s.min;
    for (int32_t i = s.first; i <= s.last; ++i) b -= w[size_t(i)];
    // Dividing by the tracks still to come leaves no remainder: 10 over three tracks gives 3, 3
    // and 4. Later spans see the raised values.
    for (int64_t c = int64_t(s.last) - s.first + 1, i = s.first; b > 0 && c > 0; --c, ++i) {
      int64_t part = b / c;
      w[size_t(i)] += part;
      b -= part;
    }
  }
  int64_t sum = 0;
  for (int64_t x : w) sum += x;
  return clamp_layout_length(sum);
}

int32_t grid_track_list::max_sum() const {
  int64_t sum = 0;
  for (const grid_track& r : tracks) sum += int64_t(grid_value(r.gap_min)) + (r.max != grid_track::no_limit ? r.max : r.preferred);
  return clamp_layout_length(sum);
}

}  // namespace html
