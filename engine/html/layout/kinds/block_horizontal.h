// The class of blocks laid out in horizontal flow (children side by side).
#pragma once

#include "html/layout/kinds/kind_class.h"

namespace html {

class block_horizontal : public kind_class<block, kind_horizontal> {
public:
  static const block_horizontal& instance();
  tool::chars type_name() const override { return tool::chars("html.block_horizontal"); }
};

}  // namespace html
