// The layout kinds: the number an element reports for the class that lays out its children, and
// the values of the "flow" property that select them.
#pragma once

namespace html {

enum layout_kind_code : int {
  kind_block = 0,
  kind_vertical = 1,
  kind_horizontal = 2,
  kind_horizontal_wrap = 3,
  kind_vertical_wrap = 4,
  kind_grid = 5,
  kind_table = 7,
  kind_table_fixed = 8,
  kind_stack = 9,
  kind_text = 10,
  kind_table_row = 11,
  kind_table_body = 12,
  kind_columns = 13,
  kind_null = 14,
  kind_image = 15,
  kind_svg = 16,
  kind_svg_element = 17,
  kind_detached = 18,
};

}  // namespace html
