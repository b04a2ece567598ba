// The class of blocks laid out in columns that wrap (children stacked, a new column when one is
// full), with its layout record: the columns of the last pass.
#pragma once

#include "html/layout/kinds/kind_class.h"
#include "html/layout/layout_data.h"

namespace html {

class block_vertical_wrap : public kind_class<block_vertical, kind_vertical_wrap> {
public:
  static const block_vertical_wrap& instance();
  tool::chars type_name() const override { return tool::chars("html.block_vertical_wrap"); }

  // The passes (layout/vertical_wrap.cpp): both lay the columns out again.
  int layout_for_width(element& e, view* v, int w) const override;
  int layout_for_height(element& e, view* v, int h) const override;
  void measure_intrinsic_widths(element& e, view* v) const override;

  // Rows and columns (layout/flow_rows_columns.cpp).
  int32_t get_row_count(element& e) const override;
  int32_t get_column_count(element& e) const override;
  void get_row_elements(element& e, int32_t row, element_list& out) const override;
  void get_column_elements(element& e, int32_t column, element_list& out) const override;
  bool get_row_extent(element& e, int32_t row, int32_t& a, int32_t& b) const override;
  bool get_column_extent(element& e, int32_t column, int32_t& a, int32_t& b) const override;
  bool get_row_at(element& e, view* v, int32_t y, int32_t& row) const override;
  element* get_cell_at(element& e, int32_t row, int32_t column) const override;

  // One column: its first and last child (indexes in the layout children, last inclusive).
  struct column {
    int32_t first = 0, last = -1;
  };

  class layout_data : public block_layout_data {
  public:
    static const void* columns_type_id();
    const void* get_type_id() const override { return columns_type_id(); }
    // Also a block record: the layout children live there.
    bool is_of_type(const void* id) const override { return id == columns_type_id() || block_layout_data::is_of_type(id); }

    tool::array<column> columns;
    // The viewport size and mode the columns were last laid out for, and the height it gave.
    int32_t key_width = unset, key_height = unset, columns_height = 0;
    bool key_measuring = false;
  };

  // The record of a column; a new one for an index outside the columns.
  static column column_at(const layout_data& d, int32_t index);
  // Breaks the children into columns and lays each out; gives the content height. While
  // measuring, the widest declared width counts as 1.
  static int32_t layout_columns(view* v, element& e, bool measuring);
  // Lays out children [first, end) as one column whose top-left corner is origin; gives the
  // column's bottom, its trailing gap included.
  static int32_t layout_column(view* v, element& e, int32_t first, int32_t end, gool::point origin, int32_t column_width);
};

}  // namespace html
