// The interface through which the CSS script compiler asks its owner for named constants.
#pragma once

#include "tool/text/slice.h"

namespace tool {
class value;
}

namespace tool::eval {

// Resolves the constants of a style sheet ('@' and a name) while compiling.
class const_resolver {
public:
  virtual bool resolve(wchars name, value& out) = 0;

protected:
  ~const_resolver() = default;
};

}  // namespace tool::eval
