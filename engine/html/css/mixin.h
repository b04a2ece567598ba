// A @mixin definition: a named group of declarations that rules apply by name. The style
// sheet subsystem gives it its parameters and declarations; a style bag holds it by name.
#pragma once

#include "tool/resource.h"

namespace html {

class mixin : public tool::resource {
public:
  tool::chars get_type_name() const override { return tool::chars("html.mixin"); }
};

}  // namespace html
