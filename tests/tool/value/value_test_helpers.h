// Small helpers of the value and JSON tests: readable failure messages and string values.
#pragma once

#include <string>

#include "tool/value/value.h"

namespace value_test {

// ASCII of wide text for failure messages; other units show as "?".
inline std::string narrow(tool::wchars s) {
  std::string out;
  for (char16_t c : s) out += c >= 32 && c < 128 ? char(c) : '?';
  return out;
}

inline tool::value str(const char16_t* s, uint32_t units = 0) { return tool::value::make_string(tool::wchars(s), units); }

}  // namespace value_test
