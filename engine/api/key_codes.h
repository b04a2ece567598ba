// The table from Windows virtual keys to the engine's key codes: 512 entries, 0 for a key
// without an engine code. Filled once, when the built-in behaviors are registered.
#pragma once

#include <cstdint>

namespace engine_api {

void init_key_code_table();

// The engine code of a virtual key; 0 for keys without one and outside the table.
int16_t engine_key_code(unsigned virtual_key);
// The first virtual key from 0 upward whose entry holds the code; 0 when none does.
unsigned virtual_key_of(int16_t code);

}  // namespace engine_api
