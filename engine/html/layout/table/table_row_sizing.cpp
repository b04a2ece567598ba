// Row heights in automatic layout: every shown row's cells are laid out at the width of their
// columns and measured into their rows (spanning cells spread their shortfall afterwards); the
// row group's height is shared among the rows by weight, and rows and cells are placed.
#include <algorithm>

#include "html/layout/flex_list.h"
#include "html/layout/layout_length.h"
#include "html/layout/table/table_sizing.h"

namespace html {

namespace {

// A cell covering several rows, held back with its need until the single-row cells are in. The
// pointer leads into the grid's own slots, so these must stay put until the shortfalls are spread.
struct row_spanning_need {
  const table_slot* cell;
  int32_t row;
  table_cell_need need;
};

// Fields only grow, so a row ends with the largest need among its cells; an unset field takes the
// first value whatever it is.
void row_raise(table_measures& m, const table_cell_need& need) {
  auto raise = [](int32_t& field, int32_t v) {
    if (field == table_measures::unset || field < v) field = v;
  };
  raise(m.min, need.min);
  raise(m.max, need.max);
  raise(m.weight, need.weight);
}

}  // namespace

// Cell widths are read from the grid's columns, so these must have their widths before this runs.
table_extent measure_table_rows(table_cell_grid& g, table_sizing_source& src, int32_t spacing_x, int32_t spacing_y,
                                int32_t insets) {
  if (g.row_count() == 0 || g.column_count() == 0) return {};
  // Raising never lowers a field, so needs left from an earlier pass would otherwise persist.
  for (table_row& r : g.rows) r.drop_measures();
  tool::array<row_spanning_need> spanning;
  for (int32_t r = 0; r < g.row_count(); ++r) {
    if (src.row_hidden(r)) continue;
    g.rows[size_t(r)].for_each_cell([&](const table_slot& s) {
      table_cell_need need = src.cell_height_need(s, table_cell_outer_width(*g.columns, s, spacing_x));
      if (s.row_first == s.row_last) row_raise(g.rows[size_t(r)], need);
      else spanning.push({&s, r, need});
    });
  }
  auto row_at = [&](int32_t k) -> table_measures& { return g.rows[size_t(k)]; };
  // Taken one after another, so a later spanning cell finds the rows an earlier one raised and
  // adds only what is still short.
  for (const row_spanning_need& c : spanning)
    spread_span_shortfall(row_at, c.cell->row_first, c.cell->row_last, c.need, spacing_y);
  int64_t min = insets + int64_t(g.row_count() - 1) * spacing_y, max = min;
  for (int32_t r = 0; r < g.row_count(); ++r) {
    const table_row& row = g.rows[size_t(r)];
    if (src.row_hidden(r)) {
      // The starting sum holds a gap for every row but one, and a hidden row takes one back: three
      // rows at spacing 2 start with 4, and one hidden leaves 2, the gap between the two shown.
      min -= spacing_y, max -= spacing_y;
      continue;
    }
    min += layout_length_or_zero(row.min);
    max += layout_length_or_zero(row.max);
  }
  int32_t least = clamp_layout_length(min);
  return {least, std::max(least, clamp_layout_length(max))};
}

void distribute_table_rows(table_cell_grid& g, table_sizing_source& src, int32_t height, int32_t spacing_y, int32_t top) {
  if (g.row_count() == 0 || g.column_count() == 0) return;
  int64_t available = height - int64_t(spacing_y) * (g.row_count() - 1);
  flex_list shares(g.row_count());
  for (int32_t r = 0; r < g.row_count(); ++r) {
    const table_row& row = g.rows[size_t(r)];
    if (src.row_hidden(r)) {
      // The hidden row keeps an empty entry so that share r still belongs to row r.
      shares.append(0, flex_list::no_limit, 0);
      available -= spacing_y;
    } else {
      shares.append(layout_length_or_zero(row.min), flex_list::no_limit, layout_length_or_zero(row.weight));
    }
  }
  shares.distribute(clamp_layout_length(available), true);
  int64_t y = top;
  for (int32_t r = 0; r < g.row_count(); ++r) {
    table_row& row = g.rows[size_t(r)];
    row.y = clamp_layout_length(y);
    // A hidden row takes no height and no spacing.
    row.height = row.cell_height = src.row_hidden(r) ? 0 : shares.result_at(r);
    if (!src.row_hidden(r)) y += int64_t(spacing_y) + row.height;
  }
}

void place_table_cells(table_cell_grid& g, table_sizing_source& src, int32_t spacing_y, bool rtl, int32_t x_offset) {
  for (table_row& row : g.rows) {
    row.for_each_cell([&](const table_slot& s) {
      // Starting one spacing below zero makes n rows add n - 1 gaps: heights 20 and 30 at spacing
      // 4 give -4 + 24 + 34 = 54. With every spanned row collapsed it stays at -4 and is raised to
      // 0 below.
      int64_t h = -int64_t(spacing_y);
      for (int32_t k = s.row_first; k <= s.row_last && k < g.row_count(); ++k)
        if (!src.row_collapsed(k)) h += int64_t(spacing_y) + g.rows[size_t(k)].height;
      int32_t span_height = clamp_layout_length(std::max<int64_t>(h, 0));
      row.cell_height = std::max(row.cell_height, span_height);
      const table_column& column = g.columns->items[size_t(rtl ? s.col_last : s.col_first)];
      gool::point at{clamp_layout_length(int64_t(column.x) + x_offset), g.rows[size_t(s.row_first)].y};
      src.place_cell(s, at, span_height);
    });
  }
}

}  // namespace html
