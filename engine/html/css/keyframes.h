// A @keyframes definition: a named animation timeline. The style sheet subsystem gives it
// its frames; a style bag holds it by name.
#pragma once

#include "tool/resource.h"

namespace html {

class keyframes : public tool::resource {
public:
  tool::chars get_type_name() const override { return tool::chars("html.keyframes"); }
};

}  // namespace html
