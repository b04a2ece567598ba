// Placing cells into the grid of a row group, trimming what row spans made beyond the last row,
// and the slot queries.
#include "html/layout/table/table_grid.h"

#include <algorithm>
#include <utility>

#include "html/dom/attribute_styles.h"
#include "html/markup/attribute_names.h"
#include "html/view/debug_printf.h"

namespace html {

namespace {

// A missing cell or an attribute that does not read as an integer gives 1. So does a span of 0,
// while 30000 is cut to 20000.
int32_t table_span_of(const element* cell, uint32_t attribute) {
  int32_t n = 1;
  if (!cell || !attribute_styles::read_attribute_integer(cell->attributes, attribute, n)) return 1;
  return std::clamp(n, 1, table_span_max);
}

}  // namespace

int32_t table_cell_rowspan(const element* cell) { return table_span_of(cell, attribute::id_rowspan); }
int32_t table_cell_colspan(const element* cell) { return table_span_of(cell, attribute::id_colspan); }

// Covered slots all hold the same marker element, so comparing the pointer is enough, and that
// element must not be taken for a cell.
bool table_slot::is_covered() const { return element.ptr() == default_element(); }

void table_columns::drop_measures() {
  for (table_column& c : items) c.drop_measures();
}

// Without a shared list the grid makes its own. With one, widening this grid widens the column
// list of every row group that holds it.
table_cell_grid::table_cell_grid(tool::handle<table_columns> shared) : columns(shared ? shared : new table_columns()) {}

// The columns stay, as other row groups may be using them. The work count and the warning start
// afresh.
void table_cell_grid::clear() {
  rows.clear();
  work_ = 0;
  warned_ = false;
}

// One warning per grid: a hostile table would otherwise flood the channel.
bool table_cell_grid::first_warning() { return !std::exchange(warned_, true); }

// Only this grid's rows are resized. Rows in other grids on the same columns stay short, so code
// reading slots by column has to check or extend their length.
void table_cell_grid::grow_columns(int32_t count) {
  if (count <= column_count()) return;
  columns->items.resize(size_t(count));
  for (table_row& r : rows) r.slots.resize(size_t(count));
}

void table_cell_grid::grow_rows(int32_t count) {
  while (row_count() < count) {
    table_row& r = rows[size_t(rows.push(table_row()))];
    r.slots.resize(size_t(column_count()));
  }
}

int32_t table_cell_grid::add_row(element* row) {
  int32_t r = 0;
  // If row 0 holds a cell spanning three rows, rows 1 and 2 exist without a row element, and the
  // next row to arrive takes record 1 with its covered slots.
  for (int32_t i = row_count(); i-- > 0;)
    if (rows[size_t(i)].row_element) {
      r = i + 1;
      break;
    }
  // The limit is tested only when a new record is needed. At 1000 columns 1048 rows fit, and the
  // next one is refused with none of its cells placed.
  if (r == row_count() && int64_t(r + 1) * column_count() > slot_limit) {
    if (first_warning())
      debug_printf(debug_source::dom, debug_severity::warning, "table cell grid is full: row %d of %d columns left out\n",
                   r + 1, column_count());
    return -1;
  }
  grow_rows(r + 1);
  // The reference is used only before the cells are placed, because a row span can grow the row
  // array and move its records.
  table_row& record = rows[size_t(r)];
  record.slots.resize(std::max(record.slots.length(), size_t(column_count())));
  record.row_element = row;
  row->layout_index = r;
  for (const node_handle& n : row->children)
    if (n->is_element()) place_cell(r, static_cast<element*>(n.ptr()));
  return r;
}

// Clamps the spans of a cell at (r, c) so that the grid stays within its slot and work limits:
// the column span gives way first. Both end at 0 when not even a single slot fits.
void table_cell_grid::fit_spans(int32_t r, int32_t c, int32_t& rowspan, int32_t& colspan) {
  auto slots_for = [&](int64_t rs, int64_t cs) {
    // The grid's size once the cell is in, as it grows to hold the cell's last row and column.
    return std::max<int64_t>(column_count(), c + cs) * std::max<int64_t>(row_count(), r + rs);
  };
  auto fits = [&](int64_t rs, int64_t cs) {
    // A single slot is exempt from the work limit, so plain cells still fit after spans have used
    // it up.
    return slots_for(rs, cs) <= slot_limit && (rs * cs == 1 || work_ + rs * cs <= work_limit);
  };
  if (fits(rowspan, colspan)) return;
  int32_t asked_rows = rowspan, asked_columns = colspan;
  int64_t room = std::max<int64_t>(0, work_limit - work_);
  // A 20000 by 20000 span at the corner of an otherwise empty grid is cut to 52 columns, as
  // 1048576 / 20000 is 52. All 20000 rows then still fit.
  int64_t cs = std::min<int64_t>({colspan, slot_limit / std::max<int64_t>(row_count(), r + rowspan) - c, room / rowspan});
  colspan = int32_t(std::max<int64_t>(1, cs));
  // Worked out again with the reduced column span, so the rows are cut only as far as still
  // needed.
  int64_t rs = std::min<int64_t>({rowspan, slot_limit / std::max<int64_t>(column_count(), c + colspan) - r, room / colspan});
  rowspan = int32_t(std::max<int64_t>(1, rs));
  // The spans were held at 1 or more above, so this catches a grid with no room for even that.
  // place_cell then leaves the cell out.
  if (!fits(rowspan, colspan)) rowspan = colspan = 0;
  if (first_warning())
    debug_printf(debug_source::dom, debug_severity::warning,
                 "table cell grid is full: a span of %d rows and %d columns at row %d, column %d is cut\n", asked_rows,
                 asked_columns, r + 1, c + 1);
}

void table_cell_grid::place_cell(int32_t r, element* cell) {
  int32_t rowspan = table_cell_rowspan(cell), colspan = table_cell_colspan(cell);
  // This reference must not be used after the growth below, which may move the records; the row is
  // indexed anew from there on.
  const table_row& row = rows[size_t(r)];
  // Cells of a row go left to right: the search starts after the last one placed.
  int32_t c = row.anchors.is_empty() ? 0 : row.slots[size_t(row.anchors.last())].col_last + 1;
  while (c < int32_t(row.slots.length()) && !row.slots[size_t(c)].is_free()) ++c;
  fit_spans(r, c, rowspan, colspan);
  if (rowspan == 0) return;
  cell->layout_index = c;
  int32_t e = c + colspan;
  grow_columns(e);
  grow_rows(r + rowspan);
  if (rowspan > 1 || colspan > 1) {
    work_ += int64_t(rowspan) * colspan;
    for (int32_t i = r; i < r + rowspan; ++i) {
      // Rows made before another row group widened the shared columns are short.
      tool::array<table_slot>& slots = rows[size_t(i)].slots;
      if (int32_t(slots.length()) < e) slots.resize(size_t(column_count()));
      // The whole rectangle is marked covered, and the anchor slot is overwritten with the cell
      // afterwards. No earlier cell is lost: those of this row lie to the left, and the rows below
      // have none yet.
      for (int32_t j = c; j < e; ++j) slots[size_t(j)].element = default_element();
    }
  }
  // Columns are pushed in rising order, which lets the next cell start its search from the last
  // anchor.
  rows[size_t(r)].anchors.push(c);
  table_slot& anchor = rows[size_t(r)].slots[size_t(c)];
  anchor.element = cell;
  anchor.col_first = c, anchor.col_last = e - 1;
  anchor.row_first = r, anchor.row_last = r + rowspan - 1;
}

void table_cell_grid::trim_rows() {
  int32_t n = row_count();
  while (n > 0 && !rows[size_t(n - 1)].row_element) --n;
  if (n == row_count()) return;
  rows.resize(size_t(n));
  for (table_row& row : rows)
    for (int32_t c : row.anchors) {
      // With three rows left, a cell in row 1 that spanned five rows has its last row cut from 5
      // to 2.
      table_slot& s = row.slots[size_t(c)];
      s.row_first = std::max(s.row_first, 0);
      s.row_last = std::min(s.row_last, n - 1);
    }
}

// A slot under a span gives null here, as a free one does; cell_covering finds the cell that spans
// it.
element* table_cell_grid::cell_at(int32_t row, int32_t column) const {
  const table_slot& s = rows.at(row).slot(column);
  return s.is_cell() ? s.element.ptr() : nullptr;
}

element* table_cell_grid::cell_covering(int32_t row, int32_t column, table_cell_range* range) const {
  if (row < 0 || column < 0 || row >= row_count() || column >= int32_t(rows[size_t(row)].slots.length())) return nullptr;
  // A free slot has no cell over it; a covered one has its cell up and to the left.
  if (rows[size_t(row)].slots[size_t(column)].is_free()) return nullptr;
  // Climbs from the asked row until an anchored cell reaches both the row and the column. For a
  // cell at row 1, column 2 spanning two rows and three columns, asking for row 2, column 4 finds
  // it one row up with the range 1 to 2 and 2 to 4. The range is written only when a cell is
  // found.
  for (int32_t r = row; r >= 0; --r) {
    const table_row& record = rows[size_t(r)];
    for (size_t i = record.anchors.length(); i-- > 0;) {
      const table_slot& s = record.slots[size_t(record.anchors[i])];
      if (s.col_first > column || s.row_last < row || s.col_last < column) continue;
      if (range) *range = {s.row_first, s.row_last, s.col_first, s.col_last};
      return s.element.ptr();
    }
  }
  return nullptr;
}

void table_cell_grid::row_elements(int32_t row, element_list& out) const {
  if (row < 0 || row >= row_count()) return;
  // Only covered slots are left out, so a free slot adds a null entry. The list is appended to,
  // not cleared.
  for (const table_slot& s : rows[size_t(row)].slots)
    if (!s.is_covered()) out.push(s.element);
}

void table_cell_grid::column_elements(int32_t column, element_list& out) const {
  if (column < 0 || column >= column_count()) return;
  for (const table_row& r : rows)
    if (column < int32_t(r.slots.length()) && !r.slots[size_t(column)].is_covered()) out.push(r.slots[size_t(column)].element);
}

// Extents end inclusive.
bool table_cell_grid::column_extent(int32_t i, int32_t& a, int32_t& b) const {
  if (i < 0 || i >= column_count()) return false;
  const table_column& c = columns->items[size_t(i)];
  // A column at 10 with width 5 gives 10 to 14; a width of 0 gives an end one below the start.
  a = c.x, b = c.x + c.width - 1;
  return true;
}

bool table_cell_grid::row_extent(int32_t i, int32_t& a, int32_t& b) const {
  if (i < 0 || i >= row_count()) return false;
  const table_row& r = rows[size_t(i)];
  a = r.y, b = r.y + r.height - 1;
  return true;
}

bool table_cell_grid::column_at(int32_t x, int32_t& i) const {
  for (i = 0; i < column_count(); ++i) {
    const table_column& c = columns->items[size_t(i)];
    if (x < c.x + c.width) return true;
  }
  return false;
}

int32_t table_cell_grid::first_row_reaching(int32_t y) const {
  const table_row* first = rows.begin();
  // A binary search, so the row bottoms must not decrease from row to row. With bottoms at 20, 40
  // and 60, a y of 40 gives row 1 and 61 gives the row count, 3.
  const table_row* hit = std::partition_point(first, rows.end(), [y](const table_row& r) { return int64_t(r.y) + r.cell_height < y; });
  return int32_t(hit - first);
}

}  // namespace html
