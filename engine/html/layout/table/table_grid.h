// The cell grid of a table row group: one record per row, in each one slot per column, filled by
// placing every cell at the next free column with its row and column spans. The columns are
// shared with every row group of the same table. The grid is bounded in slots and in the work
// its spans may cause, so that hostile spans cannot blow it up.
#pragma once

#include <cstdint>

#include "html/css/length.h"
#include "html/dom/element.h"
#include "tool/containers/array.h"
#include "tool/resource.h"

namespace html {

// The measured needs of a column or a row; unset is INT32_MIN.
struct table_measures {
  static constexpr int32_t unset = INT32_MIN;
  int32_t min = unset, max = unset, weight = unset;
  void drop_measures() { min = max = weight = unset; }
};

struct table_column : table_measures {
  length declared_width;
  element_handle column_element;
  int32_t width = 0;
  int32_t x = 0;
  void drop_measures() {
    table_measures::drop_measures();
    declared_width = length();
  }
};

// The column list a table shares with its row groups.
class table_columns : public tool::resource {
public:
  tool::array<table_column> items;
  int32_t count() const { return int32_t(items.length()); }
  void drop_measures();
};

struct table_slot {
  // The cell anchored here, null when free, or the covered marker (default_element()).
  tool::handle<html::element> element;
  int32_t col_first = 0, col_last = 0, row_first = 0, row_last = 0;
  bool is_free() const { return element == nullptr; }
  bool is_covered() const;
  bool is_cell() const { return element && !is_covered(); }
};

struct table_row : table_measures {
  length declared_height;
  int32_t height = 0;
  int32_t y = 0;
  element_handle row_element;
  int32_t cell_height = 0;
  uint8_t laid_out = 0;
  tool::array<table_slot> slots;
  // The columns of the cells anchored in this row, left to right: walks visit cells, not slots,
  // so that huge spans cost nothing per measure.
  tool::array<int32_t> anchors;
  const table_slot& slot(int32_t column) const { return slots.at(column); }
  template <class F>
  void for_each_cell(F&& visit) const {
    for (int32_t c : anchors) visit(slots[size_t(c)]);
  }
};

// The span attributes of a cell: an integer, 1 by default, clamped to 1..20000.
constexpr int32_t table_span_max = 20000;
int32_t table_cell_rowspan(const element* cell);
int32_t table_cell_colspan(const element* cell);

// A cell's place in the grid, inclusive on both ends.
struct table_cell_range {
  int32_t row_first = 0, row_last = 0, col_first = 0, col_last = 0;
  bool operator==(const table_cell_range&) const = default;
};

class table_cell_grid {
public:
  // The most slots (rows x columns) and the most slot writes that spans may ask for; a span that
  // would cross either is clamped, with a warning on the DOM channel.
  static constexpr int64_t slot_limit = int64_t(1) << 20;
  static constexpr int64_t work_limit = int64_t(1) << 22;

  explicit table_cell_grid(tool::handle<table_columns> shared = nullptr);

  int32_t row_count() const { return int32_t(rows.length()); }
  int32_t column_count() const { return columns->count(); }

  // A row arrives: it takes the record after the last one with a row element (reusing one that
  // only row spans made), then its element children are placed as cells. Its row number.
  int32_t add_row(element* row);
  // Removes the rows that spans made beyond the last real row and cuts the spans back to it.
  void trim_rows();
  void clear();

  // The queries editing and scripts use.
  element* cell_at(int32_t row, int32_t column) const;
  element* cell_covering(int32_t row, int32_t column, table_cell_range* range) const;
  void row_elements(int32_t row, element_list& out) const;
  void column_elements(int32_t column, element_list& out) const;
  bool column_extent(int32_t i, int32_t& a, int32_t& b) const;
  bool row_extent(int32_t i, int32_t& a, int32_t& b) const;
  bool column_at(int32_t x, int32_t& i) const;
  // The first row whose bottom (y + cell_height) reaches y, or the row count.
  int32_t first_row_reaching(int32_t y) const;
  // Visits every anchored cell in row order, left to right.
  template <class F>
  void for_each_cell(F&& visit) const {
    for (int32_t r = 0; r < row_count(); ++r) rows[size_t(r)].for_each_cell([&](const table_slot& s) { visit(r, s); });
  }

  tool::handle<table_columns> columns;
  tool::array<table_row> rows;

private:
  void place_cell(int32_t r, element* cell);
  void fit_spans(int32_t r, int32_t c, int32_t& rowspan, int32_t& colspan);
  void grow_columns(int32_t count);
  void grow_rows(int32_t count);
  bool first_warning();
  int64_t work_ = 0;
  bool warned_ = false;
};

}  // namespace html
