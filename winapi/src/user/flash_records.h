// The FlashWindowEx requests the window manager took, in order, for tests: nothing blinks.
#pragma once

#include <vector>

#include "winuser.h"

namespace winapi::user {

std::vector<FLASHWINFO> flash_records();
void clear_flash_records();

}  // namespace winapi::user
