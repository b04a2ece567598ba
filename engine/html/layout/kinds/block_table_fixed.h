// The class of tables in fixed layout: the columns take the widths of the first row and the
// row groups repeat the first row's heights.
#pragma once

#include "html/layout/kinds/block_table.h"

namespace html {

class block_table_fixed : public kind_class<block_table, kind_table_fixed> {
public:
  static const block_table_fixed& instance();
  tool::chars type_name() const override { return tool::chars("html.block_table_fixed"); }
  bool is_fixed_layout() const override { return true; }
};

}  // namespace html
