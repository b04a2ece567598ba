// The window and message-number filter of PeekMessageW and GetMessageW.
#pragma once

#include "winuser.h"

namespace winapi::user {

struct message_filter {
  HWND hwnd;
  UINT min, max;

  // hwnd (HWND)-1 takes messages without a window only; null takes every window's.
  bool window(HWND h) const {
    if (hwnd == reinterpret_cast<HWND>(-1)) return h == nullptr;
    return !hwnd || h == hwnd;
  }
  bool number(UINT m) const { return (min == 0 && max == 0) || (m >= min && m <= max); }
  bool accepts(const MSG& m) const { return window(m.hwnd) && number(m.message); }
};

}  // namespace winapi::user
