// A (property or name id, value) pair: declarations and CSS variables.
#pragma once

#include <cstdint>

#include "tool/value/value.h"

namespace html {

struct id_value {
  uint32_t id = 0;
  tool::value value;
  bool operator==(const id_value& o) const { return id == o.id && value == o.value; }
};

}  // namespace html
