// A small hidden popup window of the benchmark's own class, registered on first use, for the
// message benchmarks to post to.
#pragma once

#include "windows.h"

inline HWND make_plain_window(const char16_t* class_name, WNDPROC proc) {
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = proc;
  cls.lpszClassName = class_name;
  // A second registration of the class fails harmlessly.
  RegisterClassExW(&cls);
  return CreateWindowExW(0, class_name, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}
