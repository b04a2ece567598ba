// Table sizing over a row group of a real document: cells measured and laid out from their
// styles, the border model of the table (collapsed borders count half), rows hidden by style.
#pragma once

#include "html/layout/table/table_sizing.h"

namespace html {

class view;

class table_element_source final : public table_sizing_source {
public:
  table_element_source(view* v, table_cell_grid& grid, bool collapse) : v_(v), grid_(grid), collapse_(collapse) {}

  bool row_hidden(int32_t row) override;
  bool row_collapsed(int32_t row) override;
  bool cell_width_need(const table_slot& cell, table_cell_need& out) override;
  table_cell_need cell_height_need(const table_slot& cell, int32_t outer_width) override;
  void place_cell(const table_slot& cell, gool::point at, int32_t outer_height) override;
  int32_t row_margin(int32_t row, int side) override;

  // A cell's borders and paddings along an axis (0 horizontal, 1 vertical) for the border model.
  int32_t cell_edges(element* cell, int axis) const;

private:
  view* v_;
  table_cell_grid& grid_;
  bool collapse_;
};

}  // namespace html
