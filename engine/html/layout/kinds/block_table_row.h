// The class of table rows: a row lays nothing out itself; its row group places it and its cells.
#pragma once

#include "html/layout/kinds/kind_class.h"

namespace html {

class table_row_layout_data;

class block_table_row : public kind_class<element_class, kind_table_row> {
public:
  using layout_data = table_row_layout_data;

  static const block_table_row& instance();
  tool::chars type_name() const override { return tool::chars("html.block_table_row"); }
  bool is_table_row() const override { return true; }
  bool is_layout_box() const override { return true; }
  // A row is laid out with its table: the nearest TABLE above it answers.
  bool ensure_laid_out(element& e, view* v) const override;
  // The row's cells at their places in the row (layout/table/table_body_paint.cpp).
  void draw_content(element& e, view* v, gool::graphics* gx, gool::point origin, bool clip) const override;
};

}  // namespace html
