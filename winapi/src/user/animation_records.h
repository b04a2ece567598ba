// The AnimateWindow calls the window manager took, in order, for tests: it plays no animation.
#pragma once

#include <vector>

#include "winuser.h"

namespace winapi::user {

struct animation_record {
  HWND hwnd;
  DWORD time;
  DWORD flags;
};
std::vector<animation_record> animation_records();
void clear_animation_records();

}  // namespace winapi::user
