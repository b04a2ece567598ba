// The tracks of one grid axis: what the cells need of each track and of the gaps between them,
// explicit sizes from style, and the solve of sizes and positions for an available length (a
// plain walk when nothing is flexible, else the constraint kit, or on wide axes one pass that
// finds the kit's optimum where it is the only one).
#pragma once

#include <cstdint>
#include <memory>

#include "tool/containers/array.h"

namespace kiwi {
class Variable;
}
namespace tool {
class value;
}

namespace html {

class element;
class view;

// A margin or spacing as it reaches the tracks: pixels (unset when absent) or a "*" weight in
// thousandths.
struct flex_size {
  int32_t px = INT32_MIN;
  int32_t flex = 0;
};

struct grid_track {
  static constexpr int32_t no_limit = INT32_MAX;
  int32_t min = 0;
  int32_t max = no_limit;
  int32_t preferred = 0;
  int32_t size = 0;
  int32_t flex = 0;
  std::shared_ptr<kiwi::Variable> size_var;
  int32_t gap_min = INT32_MIN;
  int32_t gap_flex = 0;
  int32_t gap = 0;
  int32_t start = 0;
  std::shared_ptr<kiwi::Variable> gap_var;
};

struct grid_span {
  int32_t min = 0;
  int32_t max = grid_track::no_limit;
  int32_t flex = 0;
  int32_t first = 0, last = 0;
};

// What one cell needs of its track: fixed is unset (0x80000000) without a fixed size.
struct grid_cell_size {
  int32_t min = 0;
  int32_t fixed = INT32_MIN;
  int32_t flex = 0;
  int32_t preferred = 0;
};

class grid_track_list {
public:
  // Record i holds the gap before track i and track i; the last record only the trailing gap.
  tool::array<grid_track> tracks;
  tool::array<grid_span> spans;
  int32_t solved_size = 0;
  int32_t solved_align = 0;
  int32_t solved_offset = 0;

  int32_t track_count() const { return tracks.length() < 2 ? 0 : int32_t(tracks.length() - 1); }
  void reset_measures();
  void resize(size_t n);
  void add_cell(int32_t t, const grid_cell_size& cell, flex_size leading, flex_size trailing);
  void add_spanning_cell(int32_t first, int32_t last, const grid_cell_size& cell, flex_size leading, flex_size trailing);
  int32_t span_size(int32_t first, int32_t last) const;
  int32_t min_content() const;
  int32_t max_sum() const;
  // "flow-columns" (axis 0) or "flow-rows" (axis 1) of the grid element.
  void apply_explicit_sizes(view* v, element* grid, const tool::value& list, int axis);
  // Sizes, gaps and starts for the available length; returns the alignment offset.
  int32_t solve_grid_tracks(int32_t available, int32_t align);

  // The two ways solve_grid_tracks takes on a flexible axis (the solver up to a size, the pass
  // beyond it, giving the solver's answer where its optimum is the only one): false when the
  // minimums do not fit (the solver throws).
  void solve_with_solver(int32_t available);
  bool solve_in_one_pass(int32_t available);

private:
  // The shares of the pass above the tracks' lower bounds; false when the bounds do not fit.
  bool share_in_one_pass(int32_t available, const tool::array<int32_t>& low);
  // Each record's start from the gaps and sizes; the end of the last gap.
  int64_t place_tracks();
  // What truncating the sizes left of the available length goes to the last flexible track.
  void give_rest_to_last_flexible(int32_t available);
};

}  // namespace html
