// What a spanning cell needs beyond the sums of the columns or rows it spans is spread over
// them front to back, each taking its part of what is left, so that the last one takes the
// rounding and nothing is lost.
#include "html/layout/table/table_sizing.h"

#include <algorithm>

#include "html/layout/layout_length.h"

namespace html {

namespace {

// Spreads extra over the entries by their parts, starting from the divisor d.
void span_spread(tool::function_ref<table_measures&(int32_t)> entry, int32_t first, int32_t last, int64_t extra,
                 int64_t d, tool::function_ref<int64_t(const table_measures&)> part,
                 int32_t table_measures::*field) {
  for (int32_t k = first; k <= last && extra > 0 && d > 0; ++k) {
    table_measures& m = entry(k);
    int64_t p = part(m);
    int64_t share = extra * p / d;
    m.*field = clamp_layout_length(int64_t(layout_length_or_zero(m.*field)) + share);
    extra -= share;
    d -= p;
  }
}

}  // namespace

void spread_span_shortfall(tool::function_ref<table_measures&(int32_t)> entry, int32_t first, int32_t last,
                           table_cell_need need, int32_t spacing) {
  int64_t n = int64_t(last) - first + 1;
  if (n < 1) return;
  int64_t gaps = (n - 1) * spacing;
  int64_t sum_min = 0, sum_max = 0, sum_weight = 0;
  for (int32_t k = first; k <= last; ++k) {
    const table_measures& m = entry(k);
    sum_min += layout_length_or_zero(m.min);
    sum_max += layout_length_or_zero(m.max);
    sum_weight += layout_length_or_zero(m.weight);
  }
  auto by_max = [](const table_measures& m) { return std::max<int64_t>(1, layout_length_or_zero(m.max)); };
  auto by_min_and_max = [](const table_measures& m) {
    return std::max<int64_t>(1, int64_t(layout_length_or_zero(m.min)) + layout_length_or_zero(m.max));
  };
  // The weight goes first, while the maximums are still those the sums were taken from.
  if (need.weight > sum_weight)
    span_spread(entry, first, last, need.weight - sum_weight, std::max(sum_max, n), by_max, &table_measures::weight);
  if (need.min - gaps > sum_min)
    span_spread(entry, first, last, need.min - gaps - sum_min, std::max(sum_min + sum_max, n), by_min_and_max,
                &table_measures::min);
  if (need.max - gaps > sum_max)
    span_spread(entry, first, last, need.max - gaps - sum_max, std::max(sum_max, n), by_max, &table_measures::max);
}

}  // namespace html
