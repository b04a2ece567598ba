// Wide text for test expectations: ASCII as it is, every other UTF-16 unit as "\u" and its
// decimal value, so that surrogates and replacement characters show unit by unit.
#pragma once

#include <string>

#include "tool/text/slice.h"

namespace test_support {

inline std::string escaped_units(tool::wchars s) {
  std::string out;
  for (char16_t c : s) {
    if (c < 0x80) out += char(c);
    else out += "\\u" + std::to_string(unsigned(c));
  }
  return out;
}

}  // namespace test_support
