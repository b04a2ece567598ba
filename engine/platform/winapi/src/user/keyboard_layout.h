// The US keyboard layout: virtual keys, scan codes and the characters of unshifted keys.
#pragma once

#include "windef.h"

namespace winapi::user {

// The character an unshifted key types (letters in lower case); 0 for keys without one.
char16_t character_of_key(UINT virtual_key);

}  // namespace winapi::user
