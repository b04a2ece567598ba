// Small helpers of the value and JSON tests: readable failure messages, string values and
// values read from text.
#pragma once

#include <string>

#include "tool/value/json.h"
#include "tool/value/value.h"

namespace value_test {

// ASCII of wide text for failure messages; other units show as "?".
inline std::string narrow(tool::wchars s) {
  std::string out;
  for (char16_t c : s) out += c >= 32 && c < 128 ? char(c) : '?';
  return out;
}

inline tool::value string_value(const char16_t* s, uint32_t units = 0) { return tool::value::make_string(tool::wchars(s), units); }

// The value of JSON or value text; map_mode reads the text as the entries of a map.
inline tool::value parse(const char16_t* text, bool map_mode = false) {
  tool::wchars s(text);
  return tool::xjson::parse(s, map_mode);
}

}  // namespace value_test
