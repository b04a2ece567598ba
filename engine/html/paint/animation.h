// An animator running on an element. An element's animators form a chain through their next
// links, headed by the element's animations field.
#pragma once

#include "tool/resource.h"

namespace html {

class animation : public tool::resource {
public:
  tool::handle<animation> next;
};

}  // namespace html
