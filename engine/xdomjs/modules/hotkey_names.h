// The names of system-wide hot keys as scripts write them: modifier names and a key name joined
// by "+", as "Ctrl+Shift+KeyK".
#pragma once

#include <cstdint>

#include "tool/text/string.h"

namespace qjs {

struct hotkey_combination {
  int32_t key_code = 0;
  uint32_t modifiers = 0;
};

// The combination of the name; null, or the message of the type error that refuses it ("key
// name not recognized", "modifier name not recognized"). Modifier names are compared exactly,
// the key name without regard to ASCII case.
const char* parse_hotkey_name(tool::chars name, hotkey_combination& out);

}  // namespace qjs
