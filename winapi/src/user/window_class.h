// Window classes: registered by name (or atom), with the values every window of the class
// shares. Guarded by the window lock.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "winuser.h"

namespace winapi::user {

struct window_class {
  std::u16string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int window_extra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON icon_small = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::vector<uint8_t> extra;
  int windows = 0;
};

// Under the window lock: the registered class of a name or atom (MAKEINTATOM), or null.
std::shared_ptr<window_class> find_class(LPCWSTR name);

}  // namespace winapi::user
