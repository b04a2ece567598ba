// Sizing the columns and rows of a table's cell grid: the needs of single cells raise their
// column or row, spanning cells spread their shortfall over what they span, the table's width is
// shared among the columns by weight, the row group's height among the rows, and rows and cells
// are placed. Automatic layout measures every row; fixed layout measures the first shown row and
// repeats its heights. The element side (styles, cell layout) is reached through
// table_sizing_source, so the arithmetic is one piece that tables and tests drive alike.
#pragma once

#include <cstdint>

#include "html/layout/table/table_grid.h"
#include "tool/function_ref.h"

namespace html {

// A cell's need along one axis, its edges included: its smallest and largest size and its weight
// ("1*" = 1000, a percentage ten times the percent).
struct table_cell_need {
  int32_t min = 0, max = 0, weight = 0;
};

// A minimum and a maximum content size.
struct table_extent {
  int32_t min = 0, max = 0;
  bool operator==(const table_extent&) const = default;
};

class table_sizing_source {
public:
  virtual ~table_sizing_source() = default;
  // Hidden for table layout: no row element, display none, visibility collapse or none, out of flow.
  virtual bool row_hidden(int32_t row) = 0;
  // Visibility collapse: the row counts in no span's height.
  virtual bool row_collapsed(int32_t row) = 0;
  // The cell's width need; false when it takes no part (not displayed).
  virtual bool cell_width_need(const table_slot& cell, table_cell_need& out) = 0;
  // Lays the cell out at its outer width and answers its height need.
  virtual table_cell_need cell_height_need(const table_slot& cell, int32_t outer_width) = 0;
  // Gives the cell its outer height and its place in the row group.
  virtual void place_cell(const table_slot& cell, gool::point at, int32_t outer_height) = 0;
  // The margins of a row element in pixels: its top (side 1) and bottom (side 3).
  virtual int32_t row_margin(int32_t row, int side) = 0;
};

// Spreads what a cell spanning entries first..last needs beyond their sums: the minimum by each
// entry's min + max, the maximum and the weight by each entry's max.
void spread_span_shortfall(tool::function_ref<table_measures&(int32_t)> entry, int32_t first, int32_t last,
                           table_cell_need need, int32_t spacing);

// The first row that is not hidden for table layout; the row count when none.
int32_t first_shown_table_row(const table_cell_grid& g, table_sizing_source& src);

// Column widths. Measures the cells into the columns, from the first shown row on (only that row
// for a row group of a fixed table), and answers the content widths: insets + spacings + the
// columns' sums.
table_extent measure_table_columns(table_cell_grid& g, table_sizing_source& src, bool first_shown_only,
                                   int32_t spacing, int32_t insets);

struct table_column_layout {
  bool fixed = false;
  // The table's width is auto and it was given at least its maximum content width.
  bool use_max = false;
  // The table's viewport width and its remembered one, its minimum content width.
  int32_t viewport_width = 0, remembered_width = 0, min_content_width = 0;
  int32_t spacing = 0;
  // The largest outer extents among the table's layout children.
  int32_t left_extent = 0, right_extent = 0;
  // 0 ltr, 1 rtl, 2 ttb (positions stay 0).
  int32_t direction = 0;
};
// Shares the table's width among the columns and positions them.
void distribute_table_columns(table_columns& columns, const table_column_layout& p);

// The outer width of a cell: its columns with the spacings between them.
int32_t table_cell_outer_width(const table_columns& columns, const table_slot& cell, int32_t spacing);

// Automatic row heights: lays the cells of the shown rows out at their widths and measures
// their heights into the rows; answers the content heights.
table_extent measure_table_rows(table_cell_grid& g, table_sizing_source& src, int32_t spacing_x, int32_t spacing_y,
                                int32_t insets);
// Shares the height among the rows (whose weights below one unit take only that part of the
// extra), positions them from top, then sizes and places the cells.
void distribute_table_rows(table_cell_grid& g, table_sizing_source& src, int32_t height, int32_t spacing_y, int32_t top);
// Gives every cell the height of its rows and its place: x of its first column (its last in a
// right-to-left row group) plus x_offset, y of its first row.
void place_table_cells(table_cell_grid& g, table_sizing_source& src, int32_t spacing_y, bool rtl, int32_t x_offset);

// Fixed layout: the first shown row is measured and every shown row takes its heights; the rows
// are separated by their gaps. Answers the content heights.
table_extent measure_fixed_table_rows(table_cell_grid& g, table_sizing_source& src, int32_t spacing_x,
                                      int32_t spacing_y, int32_t insets);
void place_fixed_table_rows(table_cell_grid& g, table_sizing_source& src, int32_t spacing_y, int32_t top, bool rtl,
                            int32_t x_offset);
// The gap between two rows of a fixed table from their facing margins: the spacing when there
// is a next row and the spacing is at least the collapsed margin, else the collapsed margin.
int32_t table_row_gap(bool has_previous, int32_t previous_bottom, bool has_next, int32_t next_top, int32_t spacing);

}  // namespace html
