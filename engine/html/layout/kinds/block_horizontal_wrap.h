// The class of blocks laid out in rows that wrap (children side by side, a new row when one is full).
#pragma once

#include "html/layout/kinds/kind_class.h"

namespace html {

class block_horizontal_wrap : public kind_class<block, kind_horizontal_wrap> {
public:
  static const block_horizontal_wrap& instance();
  tool::chars type_name() const override { return tool::chars("html.block_horizontal_wrap"); }
};

}  // namespace html
