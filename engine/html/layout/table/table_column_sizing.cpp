// Column widths: cells measured into their columns (single-column cells raise their column,
// spanning cells then spread their shortfall), and the table's width shared among the columns
// by weight, a column without a weight of its own weighing its share of the widest content.
#include <algorithm>

#include "html/layout/flex_list.h"
#include "html/layout/layout_length.h"
#include "html/layout/table/table_sizing.h"

namespace html {

namespace {

// Each measure is raised on its own, so they may come from different cells: needs of 40 to 90 and
// 60 to 80 leave the column at 60 to 90.
void column_raise(table_measures& m, const table_cell_need& need) {
  auto raise = [](int32_t& field, int32_t v) {
    if (field == table_measures::unset || field < v) field = v;
  };
  raise(m.min, need.min);
  raise(m.max, need.max);
  raise(m.weight, need.weight);
}

// The pointer leads into a row's slots, so those slots must not be resized between collecting the
// need and spreading it.
struct column_spanning_need {
  const table_slot* cell;
  table_cell_need need;
};

}  // namespace

// Gives the row count when every row is hidden, or when there are none.
int32_t first_shown_table_row(const table_cell_grid& g, table_sizing_source& src) {
  int32_t r = 0;
  while (r < g.row_count() && src.row_hidden(r)) ++r;
  return r;
}

table_extent measure_table_columns(table_cell_grid& g, table_sizing_source& src, bool first_shown_only,
                                   int32_t spacing, int32_t insets) {
  if (g.row_count() == 0 || g.column_count() == 0) return {insets, insets};
  tool::array<table_column>& columns = g.columns->items;
  // Everything but the columns: insets of 10 and four columns spaced by 2 make 16.
  int64_t e = insets + int64_t(spacing) * (g.column_count() - 1);
  int32_t first = first_shown_table_row(g, src);
  // With no shown row, first is the row count and last lies before it, so the loop below measures
  // nothing.
  int32_t last = first_shown_only ? std::min(first, g.row_count() - 1) : g.row_count() - 1;
  tool::array<column_spanning_need> spanning;
  for (int32_t r = first; r <= last; ++r) {
    table_row& row = g.rows[size_t(r)];
    // A row may be shorter than the shared column list if another row group widened it. The resize
    // comes before any pointer to this row's slots is kept.
    row.slots.resize(std::max(row.slots.length(), columns.length()));
    row.for_each_cell([&](const table_slot& s) {
      table_cell_need need;
      if (!src.cell_width_need(s, need)) return;
      if (s.col_first == s.col_last) column_raise(columns[size_t(s.col_first)], need);
      else spanning.push({&s, need});
    });
  }
  auto column_at = [&](int32_t k) -> table_measures& { return columns[size_t(k)]; };
  // Spanning cells wait until the single-column cells of all measured rows have raised their
  // columns, because the shortfall depends on those widths.
  for (const column_spanning_need& c : spanning)
    spread_span_shortfall(column_at, c.cell->col_first, c.cell->col_last, c.need, spacing);
  int64_t sum_min = 0, sum_max = 0;
  for (const table_column& c : columns) {
    sum_min += layout_length_or_zero(c.min);
    sum_max += layout_length_or_zero(c.max);
  }
  int32_t min = clamp_layout_length(e + sum_min);
  return {min, std::max(min, clamp_layout_length(e + sum_max))};
}

void distribute_table_columns(table_columns& list, const table_column_layout& p) {
  tool::array<table_column>& columns = list.items;
  int32_t n = list.count();
  if (n == 0) return;
  int64_t widest = 0;
  for (const table_column& c : columns) widest += layout_length_or_zero(c.max);
  // Keeps the division below valid when no column has a maximum.
  widest = std::max<int64_t>(widest, 1);
  flex_list shares(n);
  for (table_column& c : columns) {
    int32_t max = layout_length_or_zero(c.max);
    int32_t weight = layout_length_or_zero(c.weight);
    // Fixed layout starts from the minimum and uses the declared weight as it is. Otherwise a
    // column without a weight gets its percentage of the summed maxima, 300 of 400 giving 75, and
    // a declared weight is multiplied by 100 to outrank it: "1*" gives 100000.
    if (p.fixed) shares.append(layout_length_or_zero(c.min), flex_list::no_limit, weight);
    else
      shares.append(p.use_max ? max : layout_length_or_zero(c.min), flex_list::no_limit,
                    clamp_layout_length(weight != 0 ? int64_t(weight) * 100 : int64_t(max) * 100 / widest));
    c.width = c.x = 0;
  }
  // A width of 500 with three columns, spacing 5 and extents of 10 on each side leaves 470 to
  // share.
  int64_t available = int64_t(std::max(p.remembered_width, p.min_content_width)) - int64_t(n - 1) * p.spacing -
                      p.left_extent - p.right_extent;
  shares.distribute(clamp_layout_length(available), false);
  for (int32_t i = 0; i < n; ++i) columns[size_t(i)].width = shares.result_at(i);
  // In this direction the columns get widths only and every x stays 0.
  if (p.direction == 2) return;
  int64_t x = p.direction == 1 ? p.viewport_width : 0;
  for (table_column& c : columns) {
    // Columns run leftwards from the viewport's right edge: at 300, widths of 100 and 80 with
    // spacing 10 get x 200 and 110.
    if (p.direction == 1) {
      x -= c.width;
      c.x = clamp_layout_length(x);
      x -= p.spacing;
    } else {
      c.x = clamp_layout_length(x);
      x += int64_t(c.width) + p.spacing;
    }
  }
}

int32_t table_cell_outer_width(const table_columns& columns, const table_slot& cell, int32_t spacing) {
  // Starting one spacing short makes n columns count n - 1 gaps: three columns of 50 with spacing
  // 4 give 158.
  int64_t w = -int64_t(spacing);
  for (int32_t k = cell.col_first; k <= cell.col_last && k < columns.count(); ++k)
    w += int64_t(spacing) + columns.items[size_t(k)].width;
  return clamp_layout_length(std::max<int64_t>(w, 0));
}

}  // namespace html
