// Solving a grid axis: every track at its minimum when nothing is flexible and no span is
// unmet, else a constraint system where flexible tracks and gaps share the available length
// by weight, fixed tracks keep their minimum and spans get at least what they need. Wide axes
// take one pass to the system's optimum where that is the only one: every flexible length is
// its weight times one unit, held between its minimum and its cap.
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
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
// solved in one pass instead.
constexpr size_t grid_solver_records = 128;
// No upper bound.
constexpr double grid_unbounded = 1e18;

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
  if (flexible && tracks.length() > grid_solver_records) {
    flexible = solve_in_one_pass(available);
  } else if (flexible) {
    // Required demands that contradict each other (spans wider than the length, say) leave
    // the tracks at their minimums.
    try {
      solve_with_solver(available);
    } catch (const std::exception&) {
      flexible = false;
    }
  }
  if (!flexible)
    for (grid_track& r : tracks) r.gap = layout_length_or_zero(r.gap_min), r.size = r.min;
  int64_t left = int64_t(available) - place_tracks();
  solved_offset = clamp_layout_length(align == 2 ? left / 2 : align == 3 ? left : 0);
  return solved_offset;
}

int64_t grid_track_list::place_tracks() {
  int64_t b = 0;
  for (size_t i = 0; i < tracks.length(); ++i) {
    grid_track& r = tracks[i];
    b += r.gap;
    r.start = clamp_layout_length(b);
    if (i + 1 < tracks.length()) b += r.size;
  }
  return b;
}

void grid_track_list::give_rest_to_last_flexible(int32_t available) {
  int64_t b = 0;
  grid_track* last_flexible = nullptr;
  for (size_t i = 0; i < tracks.length(); ++i) {
    b += tracks[i].gap;
    if (i + 1 == tracks.length()) break;
    b += tracks[i].size;
    if (tracks[i].flex != 0) last_flexible = &tracks[i];
  }
  if (b < available && last_flexible) last_flexible->size = clamp_layout_length(last_flexible->size + (available - b));
}

namespace {

// A flexible length of the pass: a track or a gap whose share is the unit times its weight,
// kept between its lower and upper bounds.
struct grid_flex_length {
  int32_t* field;
  double low, high, weight;
};

double grid_share_of(const grid_flex_length& s, double unit) { return std::clamp(unit * s.weight, s.low, s.high); }

// The unit at which the shares fill the room: the sum of the shares grows piecewise linearly
// with the unit, so the points where a share leaves its lower bound or reaches its upper one
// are walked in order. Infinite when every share stops short of the room.
double grid_share_unit(const tool::array<grid_flex_length>& shares, double room) {
  struct bend {
    double unit, weight;
  };
  tool::array<bend> bends;
  double sum = 0;
  for (const grid_flex_length& s : shares) {
    sum += s.low;
    bends.push(bend{s.low / s.weight, s.weight});
    if (s.high < grid_unbounded) bends.push(bend{s.high / s.weight, -s.weight});
  }
  std::sort(bends.begin(), bends.end(), [](const bend& a, const bend& b) { return a.unit < b.unit; });
  double at = 0, slope = 0;
  for (const bend& b : bends) {
    if (slope > 0 && sum + slope * (b.unit - at) >= room) break;
    sum += slope * (b.unit - at);
    at = b.unit;
    slope += b.weight;
  }
  return slope > 0 ? at + (room - sum) / slope : std::numeric_limits<double>::infinity();
}

}  // namespace

bool grid_track_list::solve_in_one_pass(int32_t available) {
  tool::array<int32_t> low(tracks.length());
  for (size_t i = 0; i < tracks.length(); ++i) low[i] = tracks[i].min;
  if (!share_in_one_pass(available, low)) return false;
  // A span the shares leave short is met by its flexible tracks (all of its tracks when none
  // is), and the shares are taken again above those new lower bounds.
  bool short_span = false;
  for (const grid_span& s : spans) {
    int64_t unmet = int64_t(s.min) - span_size(s.first, s.last);
    if (unmet <= 0) continue;
    short_span = true;
    int64_t flexible = 0;
    for (int32_t i = s.first; i <= s.last; ++i) flexible += tracks[size_t(i)].flex >= 1;
    for (int64_t c = flexible ? flexible : int64_t(s.last) - s.first + 1, i = s.first; c > 0 && i <= s.last; ++i) {
      if (flexible && tracks[size_t(i)].flex < 1) continue;
      int64_t part = unmet / c--;
      low[size_t(i)] = clamp_layout_length(int64_t(tracks[size_t(i)].size) + part);
      unmet -= part;
    }
  }
  return !short_span || share_in_one_pass(available, low);
}

bool grid_track_list::share_in_one_pass(int32_t available, const tool::array<int32_t>& low) {
  // Fixed lengths keep their lower bounds; the flexible ones share the room by weight, each
  // between its lower bound and its cap (a cap below the bound holds it at the bound).
  tool::array<grid_flex_length> shares;
  double room = available;
  for (size_t i = 0; i < tracks.length(); ++i) {
    grid_track& r = tracks[i];
    r.gap = layout_length_or_zero(r.gap_min);
    room -= r.gap;
    if (r.gap_flex >= 1) shares.push(grid_flex_length{&r.gap, double(r.gap), grid_unbounded, double(r.gap_flex)});
    if (i + 1 == tracks.length()) break;
    r.size = low[i];
    room -= r.size;
    double high = r.max == grid_track::no_limit ? grid_unbounded : std::max(double(r.max), double(r.size));
    if (r.flex >= 1) shares.push(grid_flex_length{&r.size, double(r.size), high, double(r.flex)});
  }
  if (room < 0) return false;
  for (const grid_flex_length& s : shares) room += s.low;
  double unit = grid_share_unit(shares, room);
  for (const grid_flex_length& s : shares) *s.field = grid_truncated(std::isfinite(unit) ? grid_share_of(s, unit) : s.high);
  give_rest_to_last_flexible(available);
  return true;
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
  for (size_t i = 0; i < n; ++i) {
    grid_track& r = tracks[i];
    r.gap = grid_truncated(r.gap_var->value());
    if (i + 1 < n) r.size = grid_truncated(r.size_var->value());
  }
  give_rest_to_last_flexible(available);
}

}  // namespace html
