// The rows and columns of the flows: a horizontal flow is one row, a horizontal wrap its rows
// of children, a vertical wrap its columns.
#include <algorithm>

#include "html/layout/kinds/block_horizontal.h"
#include "html/layout/kinds/block_horizontal_wrap.h"
#include "html/layout/kinds/block_vertical_wrap.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_length.h"
#include "html/layout/rows_columns.h"

namespace html {

namespace {

using wrap_data = block_horizontal_wrap::layout_data;
using columns_data = block_vertical_wrap::layout_data;

// The type test is what makes the static_cast valid: an element whose layout data is of another
// kind gives null, and the callers answer with no rows.
const wrap_data* rows_of(const element& e) {
  if (!e.has_layout_data() || !e.layout->is_of_type(wrap_data::wrap_type_id())) return nullptr;
  return static_cast<const wrap_data*>(e.layout.ptr());
}

const columns_data* columns_of(const element& e) {
  if (!e.has_layout_data() || !e.layout->is_of_type(columns_data::columns_type_id())) return nullptr;
  return static_cast<const columns_data*>(e.layout.ptr());
}

// A run of children (a wrap's row or column): first and last inclusive.
struct child_run {
  // The defaults describe an empty run, since last lies before first: its length is 0 and a loop
  // over it does nothing.
  int32_t first = 0, last = -1;
  int32_t length() const { return last >= first ? last - first + 1 : 0; }
};

template <class Run>
child_run run_at(const tool::array<Run>& runs, int32_t index) {
  // The sign is tested before the cast to size_t. An index outside the runs gives the empty run,
  // so callers need no range check of their own.
  if (index < 0 || size_t(index) >= runs.length()) return {};
  return {runs[size_t(index)].first, runs[size_t(index)].last};
}

// Gives the number of tracks in the cross direction: rows of 3, 4 and 2 children make 4 columns.
// Without runs it is 0.
template <class Run>
int32_t longest_run(const tool::array<Run>& runs) {
  int32_t n = 0;
  for (const Run& r : runs) n = std::max(n, child_run{r.first, r.last}.length());
  return n;
}

// The children of one run, in order.
void run_members(const element_list& children, child_run run, element_list& out) {
  // The list is emptied even for an empty run, so asking for a missing row leaves no members of an
  // earlier one. across_runs appends instead.
  out.clear();
  for (int32_t i = run.first; i <= run.last; ++i)
    if (element* c = rows_columns_child(children, i)) out.push(element_handle(c));
}

// The child at offset k of every run longer than k (the cross direction's members).
template <class Run>
void across_runs(const element_list& children, const tool::array<Run>& runs, int32_t k, element_list& out) {
  // Runs too short for offset k are skipped: with rows 0 to 2 and 3 to 4, offset 2 finds child 2
  // only. A negative k has to stop here, as it would pass the length test and reach into the run
  // before.
  if (k < 0) return;
  for (const Run& r : runs)
    if (k < child_run{r.first, r.last}.length())
      if (element* c = rows_columns_child(children, r.first + k)) out.push(element_handle(c));
}

// The child at offset k of run index; none when k is outside that run.
template <class Run>
element* in_run(const element_list& children, const tool::array<Run>& runs, int32_t index, int32_t k) {
  // A bad index gives a run of length 0, so the one test of k covers both arguments. Without it,
  // offset 3 in a row 0 to 2 would return the first child of the next row.
  child_run r = run_at(runs, index);
  if (k < 0 || k >= r.length()) return nullptr;
  return rows_columns_child(children, r.first + k);
}

// The merged extent of a track's members along the axis (0 a column's x, 1 a row's y); false
// for a track outside the class's count.
bool track_extent(const element_class& k, element& e, int axis, int32_t index, int32_t& a, int32_t& b) {
  // Counts and members are asked through the class, so the same code measures the tracks of either
  // wrap. The member list starts empty because across_runs only appends to it.
  if (index < 0 || index >= (axis == 0 ? k.get_column_count(e) : k.get_row_count(e))) return false;
  element_list members;
  if (axis == 0) k.get_column_elements(e, index, members);
  else k.get_row_elements(e, index, members);
  return merged_margin_extent(e, members, axis, a, b);
}

}  // namespace

// ---- horizontal flow: one row ----

int32_t block_horizontal::get_row_count(element&) const { return 1; }

// Each child is a column of its own, so column indexes are child indexes throughout this class.
int32_t block_horizontal::get_column_count(element& e) const { return int32_t(rows_columns_children(e).length()); }

void block_horizontal::get_row_elements(element& e, int32_t row, element_list& out) const {
  // Replaces the list for row 0; for any other row the caller's list stays as it was.
  if (row == 0) out = rows_columns_children(e);
}

void block_horizontal::get_column_elements(element& e, int32_t column, element_list& out) const {
  out.push(element_handle(rows_columns_child(rows_columns_children(e), column)));
}

bool block_horizontal::get_column_extent(element& e, int32_t column, int32_t& a, int32_t& b) const {
  // A column without a child returns false and leaves a and b untouched.
  element* c = rows_columns_child(rows_columns_children(e), column);
  return c && margin_extent(e, *c, 0, a, b);
}

bool block_horizontal::get_row_extent(element& e, int32_t row, int32_t& a, int32_t& b) const {
  if (row != 0 || !e.has_layout_data()) return false;
  a = 0;
  // The row covers the whole content and not just its children: content height 40 with a minimum
  // of 50 gives 0 to 50.
  b = std::max(e.layout->content_height, layout_length_or_zero(e.layout->min_content_height));
  return true;
}

bool block_horizontal::get_row_at(element&, view*, int32_t, int32_t& row) const {
  // Every y belongs to the single row, even one outside the content, and no layout data is needed.
  row = 0;
  return true;
}

bool block_horizontal::get_column_at(element& e, view* v, int32_t x, int32_t& column) const {
  if (!e.has_layout_data()) return false;
  // Only x is given, so the point tested lies at half the content height.
  return layout_child_under(e, v, {x, e.layout->content_height / 2}, column);
}

element* block_horizontal::get_cell_at(element& e, int32_t row, int32_t column) const {
  return row == 0 ? rows_columns_child(rows_columns_children(e), column) : nullptr;
}

// ---- horizontal wrap: its rows ----

int32_t block_horizontal_wrap::get_row_count(element& e) const {
  // Without wrap layout data the element reports no rows, and likewise no columns below.
  const wrap_data* d = rows_of(e);
  return d ? int32_t(d->rows.length()) : 0;
}

int32_t block_horizontal_wrap::get_column_count(element& e) const {
  const wrap_data* d = rows_of(e);
  return d ? longest_run(d->rows) : 0;
}

void block_horizontal_wrap::get_row_elements(element& e, int32_t row, element_list& out) const {
  const wrap_data* d = rows_of(e);
  // Without wrap data the empty run still goes through run_members, which clears the list.
  run_members(rows_columns_children(e), d ? run_at(d->rows, row) : child_run{}, out);
}

void block_horizontal_wrap::get_column_elements(element& e, int32_t column, element_list& out) const {
  if (const wrap_data* d = rows_of(e)) across_runs(d->layout_children, d->rows, column, out);
}

bool block_horizontal_wrap::get_column_extent(element& e, int32_t column, int32_t& a, int32_t& b) const {
  // The layout data keeps y and height for rows but the columns are measured here from the margins
  // of their members, one from each row long enough.
  return track_extent(*this, e, 0, column, a, b);
}

bool block_horizontal_wrap::get_row_extent(element& e, int32_t index, int32_t& a, int32_t& b) const {
  const wrap_data* d = rows_of(e);
  if (!d || index < 0 || size_t(index) >= d->rows.length()) return false;
  const row& r = d->rows[size_t(index)];
  a = r.y;
  // The end is the row's last pixel: y 20 and height 10 give 20 to 29.
  b = clamp_layout_length(int64_t(r.y) + r.height - 1);
  return true;
}

bool block_horizontal_wrap::get_row_at(element& e, view*, int32_t y, int32_t& row) const {
  const wrap_data* d = rows_of(e);
  if (!d) return false;
  // Both ends are inclusive, matching get_row_extent, with the sum in 64 bits. A y between two
  // rows belongs to neither, a row of height 0 is never hit, and row stays untouched when nothing
  // matches.
  for (size_t i = 0; i < d->rows.length(); ++i)
    if (y >= d->rows[i].y && int64_t(y) <= int64_t(d->rows[i].y) + d->rows[i].height - 1) {
      row = int32_t(i);
      return true;
    }
  return false;
}

// No x is ever resolved to a column here, although get_column_extent can measure one; column is
// left unset.
bool block_horizontal_wrap::get_column_at(element&, view*, int32_t, int32_t&) const { return false; }

element* block_horizontal_wrap::get_cell_at(element& e, int32_t row, int32_t column) const {
  const wrap_data* d = rows_of(e);
  return d ? in_run(d->layout_children, d->rows, row, column) : nullptr;
}

// ---- vertical wrap: its columns ----

int32_t block_vertical_wrap::get_row_count(element& e) const {
  // The mirror of the horizontal wrap: the columns are the stored runs, so the row count is the
  // length of the longest one.
  const columns_data* d = columns_of(e);
  return d ? longest_run(d->columns) : 0;
}

int32_t block_vertical_wrap::get_column_count(element& e) const {
  const columns_data* d = columns_of(e);
  return d ? int32_t(d->columns.length()) : 0;
}

void block_vertical_wrap::get_row_elements(element& e, int32_t row, element_list& out) const {
  // A row takes the child at the same offset from each column that reaches it, and without column
  // data the list is left as it was.
  if (const columns_data* d = columns_of(e)) across_runs(d->layout_children, d->columns, row, out);
}

void block_vertical_wrap::get_column_elements(element& e, int32_t column, element_list& out) const {
  const columns_data* d = columns_of(e);
  run_members(rows_columns_children(e), d ? run_at(d->columns, column) : child_run{}, out);
}

bool block_vertical_wrap::get_column_extent(element& e, int32_t column, int32_t& a, int32_t& b) const {
  return track_extent(*this, e, 0, column, a, b);
}

bool block_vertical_wrap::get_row_extent(element& e, int32_t row, int32_t& a, int32_t& b) const {
  // A row is no stored run here, so its extent along y is merged from the members get_row_elements
  // collects across the columns.
  return track_extent(*this, e, 1, row, a, b);
}

// The child under the middle of the content at y, as its place in its column.
bool block_vertical_wrap::get_row_at(element& e, view* v, int32_t y, int32_t& row) const {
  const columns_data* d = columns_of(e);
  int32_t index = 0;
  // The null test has to come first, as the probe point reads the content width from d.
  if (!d || !layout_child_under(e, v, {d->content_width / 2, y}, index)) return false;
  for (const column& c : d->columns)
    if (index >= c.first && index <= c.last) {
      // The child's index becomes its place in the column that holds it: with columns 0 to 3 and 4
      // to 6, child 5 is in row 1. An index in no column ends in false.
      row = index - c.first;
      return true;
    }
  return false;
}

element* block_vertical_wrap::get_cell_at(element& e, int32_t row, int32_t column) const {
  const columns_data* d = columns_of(e);
  // The arguments swap against the horizontal wrap: the column picks the run and the row is the
  // offset in it.
  return d ? in_run(d->layout_children, d->columns, column, row) : nullptr;
}

}  // namespace html
