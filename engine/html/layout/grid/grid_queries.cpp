// The rows and columns of a grid as scripts and controls ask for them: counts, the elements
// whose cells start in a track, track extents and the track or cell under a coordinate.
#include "html/layout/kinds/block_grid.h"

namespace html {

namespace {

using grid_data = block_grid::layout_data;

bool grid_extent(const grid_track_list& list, int32_t i, int32_t& a, int32_t& b) {
  if (i < 0 || i >= list.track_count()) return false;
  const grid_track& t = list.tracks[size_t(i)];
  a = t.start;
  b = t.start + t.size;
  return true;
}

void grid_starting_in(const grid_data* d, int32_t i, bool rows, element_list& out) {
  if (!d) return;
  for (const grid_cell& c : d->cells)
    if ((rows ? c.row_first : c.col_first) == i) out.push(element_handle(c.element));
}

}  // namespace

int32_t block_grid::get_row_count(element& e) const {
  const layout_data* d = data_of(e);
  return d ? d->rows.track_count() : 0;
}

int32_t block_grid::get_column_count(element& e) const {
  const layout_data* d = data_of(e);
  return d ? d->columns.track_count() : 0;
}

void block_grid::get_row_elements(element& e, int32_t row, element_list& out) const {
  grid_starting_in(data_of(e), row, true, out);
}

void block_grid::get_column_elements(element& e, int32_t column, element_list& out) const {
  grid_starting_in(data_of(e), column, false, out);
}

bool block_grid::get_row_extent(element& e, int32_t row, int32_t& a, int32_t& b) const {
  const layout_data* d = data_of(e);
  return d && grid_extent(d->rows, row, a, b);
}

bool block_grid::get_column_extent(element& e, int32_t column, int32_t& a, int32_t& b) const {
  const layout_data* d = data_of(e);
  return d && grid_extent(d->columns, column, a, b);
}

bool block_grid::get_row_at(element& e, view*, int32_t y, int32_t& row) const {
  const layout_data* d = data_of(e);
  if (!d) return false;
  for (int32_t i = 0; i < d->rows.track_count(); ++i) {
    const grid_track& t = d->rows.tracks[size_t(i)];
    if (int64_t(y) < int64_t(t.start) + t.size) {
      row = i;
      return true;
    }
  }
  return false;
}

bool block_grid::get_column_at(element& e, view*, int32_t x, int32_t& column) const {
  const layout_data* d = data_of(e);
  if (!d) return false;
  // The next record's start closes a column, so a gap belongs to the column before it.
  for (int32_t i = 0; i < d->columns.track_count(); ++i)
    if (x < d->columns.tracks[size_t(i) + 1].start) {
      column = i;
      return true;
    }
  return false;
}

element* block_grid::get_cell_at(element& e, int32_t row, int32_t column) const {
  const layout_data* d = data_of(e);
  if (!d) return nullptr;
  for (const grid_cell& c : d->cells)
    if (row >= c.row_first && row <= c.row_last && column >= c.col_first && column <= c.col_last) return c.element;
  return nullptr;
}

}  // namespace html
