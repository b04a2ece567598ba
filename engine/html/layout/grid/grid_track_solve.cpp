// Solving a grid axis: every track at its minimum when nothing is flexible and no span is
// unmet, else a constraint system where flexible tracks and gaps share the available length
// by weight, fixed tracks keep their minimum and spans get at least what they need.
#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "html/layout/grid/grid_tracks.h"
#include "html/layout/layout_length.h"
#include "kiwi/kiwi.h"

namespace html {

namespace {

constexpr double grid_pull = 1.0;
constexpr double grid_fixed = 0.96;
constexpr double grid_cap = 0.93;
constexpr double grid_share = 0.6;
constexpr double grid_span_cap = 0.5;
// The solver's work grows much faster than the track count: past this many records an axis is
// solved in one linear pass instead.
constexpr size_t grid_solver_records = 128;

// Toward zero, but a value a rounding error short of a whole pixel counts as that pixel.
int32_t grid_truncated(double x) {
  if (!std::isfinite(x)) return 0;
  x += x < 0 ? -1e-6 : 1e-6;
  return clamp_layout_length(int64_t(std::clamp(x, -double(layout_length_max), double(layout_length_max))));
}

std::shared_ptr<kiwi::Variable>& grid_variable(std::shared_ptr<kiwi::Variable>& slot) {
  if (!slot) slot = std::make_shared<kiwi::Variable>();
  return slot;
}

}  // namespace

int32_t grid_track_list::solve_grid_tracks(int32_t available, int32_t align) {
  if (available == solved_size && align == solved_align && solved_size != 0) return solved_offset;
  solved_size = available;
  solved_align = align;
  bool flexible = !spans.is_empty();
  for (const grid_track& r : tracks) flexible = flexible || r.flex != 0 || r.gap_flex != 0;
  int64_t b = 0;
  if (flexible && tracks.length() > grid_solver_records) {
    solve_in_one_pass(available);
    for (const grid_track& r : tracks) b += int64_t(r.gap) + r.size;
  } else if (flexible) {
    // Required demands that contradict each other (spans wider than the length, say) leave
    // the tracks at their minimums.
    try {
      solve_with_solver(available);
    } catch (const std::exception&) {
      flexible = false;
    }
    if (flexible)
      for (const grid_track& r : tracks) b += int64_t(r.gap) + r.size;
  }
  if (!flexible) {
    for (grid_track& r : tracks) {
      r.gap = layout_length_or_zero(r.gap_min);
      r.start = clamp_layout_length(b + r.gap);
      r.size = r.min;
      b += int64_t(r.gap) + r.size;
    }
  }
  int64_t left = int64_t(available) - b;
  solved_offset = clamp_layout_length(align == 2 ? left / 2 : align == 3 ? left : 0);
  return solved_offset;
}

void grid_track_list::solve_in_one_pass(int32_t available) {
  // Minimums, the unmet part of each span spread front to back, then the leftover shared by
  // the flex weights of tracks and gaps, the truncated pixels going to the last flexible one.
  for (grid_track& r : tracks) r.gap = layout_length_or_zero(r.gap_min), r.size = r.min;
  for (const grid_span& s : spans) {
    int64_t unmet = int64_t(s.min) - span_size(s.first, s.last);
    for (int64_t c = int64_t(s.last) - s.first + 1, i = s.first; unmet > 0 && c > 0; --c, ++i) {
      int64_t part = unmet / c;
      tracks[size_t(i)].size = clamp_layout_length(tracks[size_t(i)].size + part);
      unmet -= part;
    }
  }
  int64_t used = 0, weights = 0;
  for (const grid_track& r : tracks) used += int64_t(r.gap) + r.size, weights += int64_t(r.gap_flex) + r.flex;
  int64_t left = int64_t(available) - used;
  int32_t* last = nullptr;
  if (left > 0 && weights > 0) {
    int64_t given = 0;
    for (grid_track& r : tracks)
      for (auto [weight, field] : {std::pair{r.gap_flex, &r.gap}, std::pair{r.flex, &r.size}}) {
        if (weight <= 0) continue;
        int64_t share = left * weight / weights;
        *field = clamp_layout_length(*field + share);
        given += share;
        last = field;
      }
    if (last) *last = clamp_layout_length(*last + (left - given));
  }
  int64_t b = 0;
  for (grid_track& r : tracks) {
    b += r.gap;
    r.start = clamp_layout_length(b);
    b += r.size;
  }
}

void grid_track_list::solve_with_solver(int32_t available) {
  kiwi::Solver solver;
  kiwi::Variable unit;
  solver.addEditVariable(unit, grid_pull);
  kiwi::Expression sum;
  const size_t n = tracks.length();
  for (size_t i = 0; i < n; ++i) {
    grid_track& r = tracks[i];
    const kiwi::Variable& gap = *grid_variable(r.gap_var);
    grid_variable(r.size_var);
    sum += gap;
    solver.addEditVariable(gap, grid_pull);
    double gap_min = layout_length_or_zero(r.gap_min);
    if (r.gap_flex < 1) {
      solver.addConstraint(gap == gap_min);
    } else {
      solver.addConstraint(gap >= gap_min);
      solver.addConstraint((unit * double(r.gap_flex) == gap) | grid_share);
    }
    if (i + 1 == n) break;
    const kiwi::Variable& size = *r.size_var;
    sum += size;
    solver.addEditVariable(size, grid_pull);
    // Minimums are required: a preference would let the shares and the pull towards 0 press a
    // track below what its cells need, and a fixed track below its size while a flexible one
    // still takes room. Minimums that do not fit leave the solver to the plain sizes.
    solver.addConstraint(size >= double(r.min));
    if (r.flex < 1) {
      solver.addConstraint((size == double(r.min)) | grid_fixed);
    } else {
      solver.addConstraint((unit * double(r.flex) == size) | grid_share);
    }
    if (r.max != grid_track::no_limit) solver.addConstraint((size <= double(r.max)) | grid_cap);
  }
  solver.addConstraint(sum == double(available));
  for (const grid_span& s : spans) {
    if (size_t(s.last) + 1 >= n) continue;
    kiwi::Expression covered(*tracks[size_t(s.first)].size_var);
    for (int32_t i = s.first + 1; i <= s.last; ++i) {
      covered += *tracks[size_t(i)].size_var;
      covered += *tracks[size_t(i)].gap_var;
    }
    solver.addConstraint(covered >= double(s.min));
    if (s.max != grid_track::no_limit) solver.addConstraint((covered <= double(s.max)) | grid_span_cap);
  }
  solver.updateVariables();
  int64_t b = 0;
  grid_track* last_flexible = nullptr;
  for (size_t i = 0; i < n; ++i) {
    grid_track& r = tracks[i];
    r.gap = grid_truncated(r.gap_var->value());
    b += r.gap;
    r.start = clamp_layout_length(b);
    if (i + 1 == n) break;
    r.size = grid_truncated(r.size_var->value());
    b += r.size;
    if (r.flex != 0) last_flexible = &r;
  }
  if (b < available && last_flexible) last_flexible->size = clamp_layout_length(last_flexible->size + (available - b));
}

}  // namespace html
