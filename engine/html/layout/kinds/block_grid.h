// The class of grids: children placed into rectangles of cells by their positions in "#" units,
// by a "row" template of tag names or by a "grid" template of areas; columns and rows sized by
// the track lists of each axis.
#pragma once

#include "html/layout/grid/grid_tracks.h"
#include "html/layout/kinds/kind_class.h"
#include "html/layout/layout_data.h"
#include "tool/value/value.h"

namespace html {

struct grid_cell {
  html::element* element = nullptr;  // the layout children own it
  int32_t col_first = 0, col_last = 0;
  int32_t row_first = 0, row_last = 0;
  tool::value area;
  int32_t x_offset = 0, y_offset = 0;
};

struct row_baseline {
  int32_t ascent = 0, descent = 0;
};

class grid_layout_data : public block_layout_data {
public:
  static const void* grid_type_id();
  const void* get_type_id() const override { return grid_type_id(); }
  bool is_of_type(const void* id) const override { return id == grid_type_id() || block_layout_data::is_of_type(id); }
  // Lets go of the cells and both track lists, then of the children.
  void reset_layout() override;

  grid_track_list columns, rows;
  tool::array<row_baseline> row_baselines;
  tool::array<grid_cell> cells;
};

class block_grid : public kind_class<block, kind_grid> {
public:
  using layout_data = grid_layout_data;

  static const block_grid& instance();
  tool::chars type_name() const override { return tool::chars("html.block_grid"); }
  static layout_data* data_of(const element& e);
  // Re-classes the element as a grid with a fresh record unless it is one already.
  static block_layout_data& morph(element& e);

  // Builds the cells and the track counts from the children (layout/grid/grid_cells.cpp).
  static void resolve_grid_tracks(element& e, view* v, layout_data& d);

  // The passes (layout/grid/grid_layout.cpp).
  void measure_intrinsic_widths(element& e, view* v) const override;
  int layout_for_width(element& e, view* v, int w) const override;
  int layout_for_height(element& e, view* v, int h) const override;
  void draw_content(element& e, view* v, gool::graphics* gx, gool::point origin, bool clip) const override;

  // Rows and columns (layout/grid/grid_queries.cpp).
  int32_t get_row_count(element& e) const override;
  int32_t get_column_count(element& e) const override;
  void get_row_elements(element& e, int32_t row, element_list& out) const override;
  void get_column_elements(element& e, int32_t column, element_list& out) const override;
  bool get_row_extent(element& e, int32_t row, int32_t& a, int32_t& b) const override;
  bool get_column_extent(element& e, int32_t column, int32_t& a, int32_t& b) const override;
  bool get_row_at(element& e, view*, int32_t y, int32_t& row) const override;
  bool get_column_at(element& e, view*, int32_t x, int32_t& column) const override;
  element* get_cell_at(element& e, int32_t row, int32_t column) const override;
};

}  // namespace html
