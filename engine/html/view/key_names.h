// The engine's key names (the web platform's key codes) and the access-key texts built from
// them: an optional modifier prefix ("^" Ctrl, "!" neither Ctrl nor Alt), "_" for Shift, then
// the key's name.
#pragma once

#include <cstdint>

#include "tool/text/string.h"

namespace html {

struct key_name {
  int32_t code;
  const char* name;
};

// In lookup order: the first row with a matching code or name wins.
tool::slice<key_name> key_names();
// The name of the first row with the code; null when none has it.
const char* key_name_of(int32_t code);
// Compared without regard to ASCII case; 0 when no row has the name.
int32_t key_code_by_name(tool::chars name);
// Empty for Shift alone, for key code 348 and for keys without a name.
tool::ustring access_key_text(int32_t key_code, uint32_t key_state);
// "Ctrl+S" for "^KeyS", "S" for "!KeyS", "Alt+1" for "Digit1", "Shift+F5" for "_F5".
tool::ustring access_key_label(tool::wchars text);

}  // namespace html
