// The class of blocks laid out in columns that wrap (children stacked, a new column when one is full).
#pragma once

#include "html/layout/kinds/kind_class.h"

namespace html {

class block_vertical_wrap : public kind_class<block, kind_vertical_wrap> {
public:
  static const block_vertical_wrap& instance();
  tool::chars type_name() const override { return tool::chars("html.block_vertical_wrap"); }
};

}  // namespace html
