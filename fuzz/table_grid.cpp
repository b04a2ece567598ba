// Fuzzes the cell grid of a table row group and its sizing: rows of cells with row and column
// spans up to past the span limit (as attribute text, so that odd numbers are read too), the
// grid trimmed, then columns and rows measured, shared and placed at a width and height the
// bytes pick. The grid must stay within its slot bound whatever the spans ask.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_bytes.h"
#include "html/dom/element.h"
#include "html/dom/element_class.h"
#include "html/layout/kinds/block_table_body.h"
#include "html/layout/table/table_body_data.h"
#include "html/layout/table/table_sizing.h"
#include "html/markup/attribute_names.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"

namespace {

// The comma expression gives the registry call a bool value, so a function-local static can hold
// it: the first input fills the registries and later inputs in the same process reuse them.
void table_fuzz_setup_once() {
  static const bool filled = (html::init_name_registries(true), true);
  (void)filled;
}

// A span as text: mostly small numbers, sometimes huge, negative or not a number.
tool::ustring table_fuzz_span(fuzz_bytes& in) {
  // The byte b decides both the kind of span and its value. From 230 up it picks an odd text: 230
  // % 9 is 5, so "x". Below 200 it gives 1 to 8: 17 % 8 + 1 is "2". From 200 to 229 the number
  // comes from in.half() instead, which costs further input.
  static const char16_t* const odd[] = {u"0", u"-1", u"20000", u"20001", u"99999999999", u"x", u"", u"2%", u" 3"};
  uint8_t b = in.byte();
  if (b >= 230) return tool::ustring(odd[b % 9]);
  std::string n = std::to_string(b < 200 ? b % 8 + 1 : in.half());
  return tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(n.data()), n.size()));
}

// Answers the sizing code's questions from the input. The row flags are computed from the row and
// salt_, so asking twice gives the same answer, whereas needs and margins draw fresh bytes on each
// call and therefore depend on the order in which the sizing code asks.
class table_fuzz_source : public html::table_sizing_source {
public:
  explicit table_fuzz_source(fuzz_bytes& in) : in_(in) {}
  // With salt_ at 4, row 1 is hidden (7 + 4 = 11) and row 7 is collapsed (35 + 4 = 39 = 3 * 13).
  bool row_hidden(int32_t row) override { return (row * 7 + salt_) % 11 == 0; }
  bool row_collapsed(int32_t row) override { return (row * 5 + salt_) % 13 == 0; }
  bool cell_width_need(const html::table_slot&, html::table_cell_need& out) override {
    out = need();
    return true;
  }
  html::table_cell_need cell_height_need(const html::table_slot&, int32_t) override { return need(); }
  void place_cell(const html::table_slot&, gool::point, int32_t) override {}
  // The cast through int8_t makes half of the byte values negative, so margins run from -128 to
  // 127.
  int32_t row_margin(int32_t, int) override { return int32_t(int8_t(in_.byte())); }
  int32_t salt_ = 0;

private:
  html::table_cell_need need() {
    int32_t min = int32_t(in_.half()), max = min + int32_t(in_.half());
    uint8_t w = in_.byte();
    // Bytes below 128 mean no weight, 128 gives 100 and 249 gives 12200. From 250 up the weight
    // sits just under INT32_MAX, and 255 puts min and max there too, so that adding two such needs
    // no longer fits in 32 bits.
    int32_t weight = w < 128 ? 0 : w < 250 ? (w - 127) * 100 : INT32_MAX - 1;
    if (w == 255) min = max = INT32_MAX - 1;
    return {min, max, weight};
  }
  // Shared with the entry function, so the needs continue where its own draws stopped; the
  // fuzz_bytes object must outlive this source.
  fuzz_bytes& in_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  table_fuzz_setup_once();
  fuzz_bytes in{data, size};
  html::element_handle table(new html::element(html::tag::id_table)), body(new html::element(html::tag::id_tbody));
  table->append_child(body, nullptr);
  body->morph_to_table_body(nullptr);
  html::table_body_layout_data& d = *html::block_table_body::data_of(*body);
  // Asks for 1 to 64 rows, but the loop also ends when the bytes run out. A row may have no cells
  // at all, since the cell count is 0 to 8.
  int rows = in.byte() % 64 + 1;
  for (int r = 0; r < rows && in.more(); ++r) {
    html::element_handle tr(new html::element(html::tag::id_tr));
    int cells = in.byte() % 9;
    for (int c = 0; c < cells; ++c) {
      html::element_handle td(new html::element(html::tag::id_td));
      td->attributes.set(html::attribute::id_rowspan, table_fuzz_span(in));
      td->attributes.set(html::attribute::id_colspan, table_fuzz_span(in));
      tr->append_child(td, nullptr);
    }
    body->append_child(tr, nullptr);
    d.add_child(nullptr, body.ptr(), tr.ptr());
    // Multiplied in 64 bits so that the product cannot wrap below the limit, and checked after
    // each row so that the abort comes at the row that broke the bound.
    if (int64_t(d.grid.row_count()) * d.grid.column_count() > html::table_cell_grid::slot_limit) std::abort();
  }
  body->klass().finish_layout_setup(*body, nullptr);

  table_fuzz_source src(in);
  src.salt_ = in.byte();
  int32_t spacing = in.byte() % 16, width = int32_t(in.half()), height = int32_t(in.half());
  bool fixed = in.byte() & 1, rtl = in.byte() & 1;
  html::table_extent widths = html::measure_table_columns(d.grid, src, fixed, spacing, 0);
  html::table_column_layout p;
  // The measured minimum goes into the column layout, so measuring has to come before
  // distributing, and both before the row passes.
  p.fixed = fixed, p.viewport_width = width, p.remembered_width = width, p.min_content_width = widths.min;
  p.spacing = spacing, p.direction = rtl ? 1 : 0;
  html::distribute_table_columns(*d.grid.columns, p);
  if (fixed) {
    html::measure_fixed_table_rows(d.grid, src, spacing, spacing, 0);
    html::place_fixed_table_rows(d.grid, src, spacing, 0, rtl, 0);
  } else {
    html::table_extent heights = html::measure_table_rows(d.grid, src, spacing, spacing, 0);
    // The drawn height may be less than the rows need: with a height of 50 and a minimum of 120,
    // the rows are shared out over 120.
    html::distribute_table_rows(d.grid, src, std::max(height, heights.min), spacing, 0);
    html::place_table_cells(d.grid, src, spacing, rtl, 0);
  }
  html::table_cell_range range;
  d.grid.cell_covering(d.grid.row_count() - 1, d.grid.column_count() - 1, &range);
  d.clear_children();
  return 0;
}
