// An animator running on an element. An element's animators form a chain through their next
// links, headed by the element's animations field.
#pragma once

#include "tool/resource.h"

namespace html {

class animation : public tool::resource {
public:
  // The animators style changes start (made by the installed animator_factory).
  enum animator_kind : int { other = 0, effect_animator = 1, property_animator = 2, keyframes_animator = 3 };
  virtual int kind() const { return other; }
  tool::handle<animation> next;
};

}  // namespace html
