// A style rule: a selector with the declarations it applies. The style sheet subsystem
// parses, orders and matches rules; a style bag holds its list of them.
#pragma once

#include "tool/resource.h"

namespace html {

class style_rule : public tool::resource {
public:
  tool::chars get_type_name() const override { return tool::chars("html.style_rule"); }
};

}  // namespace html
