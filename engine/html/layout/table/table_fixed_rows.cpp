// Row heights in fixed layout: only the first shown row is measured; every later shown row takes
// its heights, and its cells are laid out at their widths without changing it. Rows are
// separated by the gaps their facing margins make.
#include <algorithm>

#include "html/layout/layout_length.h"
#include "html/layout/table/table_sizing.h"

namespace html {

// The largest positive margin and the most negative one are added, so 10 and -4 make 6, and 20 and
// 12 make 20. Between two rows the spacing is a lower bound for the result. Above the first row
// and below the last one the margins count alone.
int32_t table_row_gap(bool has_previous, int32_t previous_bottom, bool has_next, int32_t next_top, int32_t spacing) {
  int32_t d = has_previous ? previous_bottom : 0, b = has_next ? next_top : 0;
  int64_t f = int64_t(std::max({d, b, 0})) - std::max<int64_t>({-int64_t(d), -int64_t(b), 0});
  int32_t collapsed = clamp_layout_length(f);
  if (!has_previous) return collapsed;
  return has_next && spacing >= collapsed ? spacing : collapsed;
}

table_extent measure_fixed_table_rows(table_cell_grid& g, table_sizing_source& src, int32_t spacing_x,
                                      int32_t spacing_y, int32_t insets) {
  int32_t first = first_shown_table_row(g, src);
  if (g.row_count() == 0 || g.column_count() == 0 || first == g.row_count()) return {};
  // Hidden rows are not measured again below, so their measures stay unset and no old height
  // survives.
  for (table_row& r : g.rows) r.drop_measures();
  table_row& model = g.rows[size_t(first)];
  model.min = model.max = model.weight = 0;
  model.for_each_cell([&](const table_slot& s) {
    // The cell is laid out at the width of its columns, so distribute_table_columns must have run
    // before this.
    table_cell_need need = src.cell_height_need(s, table_cell_outer_width(*g.columns, s, spacing_x));
    model.min = std::max(model.min, need.min);
    model.max = std::max(model.max, need.max);
    model.weight = std::max(model.weight, need.weight);
  });
  int64_t gap = table_row_gap(false, 0, true, src.row_margin(first, 1), spacing_y);
  int64_t min = int64_t(insets) + gap + model.min, max = int64_t(insets) + gap + model.max;
  int32_t previous = first;
  for (int32_t r = first + 1; r < g.row_count(); ++r) {
    if (src.row_hidden(r)) continue;
    table_row& row = g.rows[size_t(r)];
    row.min = model.min, row.max = model.max, row.weight = model.weight;
    // The call is made for the layout it does; the need it returns is dropped, so a taller cell
    // leaves the row at the model's height.
    row.for_each_cell([&](const table_slot& s) { src.cell_height_need(s, table_cell_outer_width(*g.columns, s, spacing_x)); });
    // The margins compared are those of neighbouring shown rows: with row 2 hidden, rows 1 and 3
    // face each other.
    gap = table_row_gap(true, src.row_margin(previous, 3), true, src.row_margin(r, 1), spacing_y);
    min += gap + row.min;
    max += gap + row.max;
    previous = r;
  }
  gap = table_row_gap(true, src.row_margin(previous, 3), false, 0, spacing_y);
  int32_t least = clamp_layout_length(min + gap);
  // With insets of 4, two rows of at least 20, spacing 2 and no margins, the minimum is 4 + 20 + 2
  // + 20 = 46.
  return {least, std::max(least, clamp_layout_length(max + gap))};
}

// Reads the minimum heights that measure_fixed_table_rows stored in the rows, so it must run after
// it, and with the same spacing for the gaps to agree.
void place_fixed_table_rows(table_cell_grid& g, table_sizing_source& src, int32_t spacing_y, int32_t top, bool rtl,
                            int32_t x_offset) {
  int64_t y = top;
  int32_t previous = -1;
  for (int32_t r = 0; r < g.row_count(); ++r) {
    table_row& row = g.rows[size_t(r)];
    // A hidden row takes no height and makes no gap, as in the measuring.
    if (src.row_hidden(r)) {
      // The hidden row sits at the bottom edge of the shown row above it, so it still has a usable
      // place in the order that first_row_reaching searches.
      row.y = clamp_layout_length(y);
      row.height = row.cell_height = 0;
      continue;
    }
    int32_t gap = table_row_gap(previous >= 0, previous >= 0 ? src.row_margin(previous, 3) : 0, true,
                                src.row_margin(r, 1), spacing_y);
    row.y = clamp_layout_length(y + gap);
    row.height = row.cell_height = layout_length_or_zero(row.min);
    y = int64_t(row.y) + row.height;
    previous = r;
  }
  // Cells come after all rows have their y and height, since a cell with a row span ends in a
  // later row.
  place_table_cells(g, src, spacing_y, rtl, x_offset);
}

}  // namespace html
