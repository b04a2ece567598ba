// The MessageBeep calls the layer took, counted by type, for tests: nothing sounds.
#pragma once

#include "winuser.h"

namespace winapi::user {

int beep_count(UINT type);
void clear_beep_records();

}  // namespace winapi::user
