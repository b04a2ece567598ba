// The system's WinINet error dialog has no one to ask here: tests give its answer (cancelled
// until they do) and read which dialogs were asked for.
#pragma once

#include <vector>

#include "windef.h"

namespace winapi::wininet {

struct error_dialog_request {
  HWND window;
  DWORD error;
  DWORD flags;
};

void set_error_dialog_answer(DWORD answer);
std::vector<error_dialog_request> error_dialog_requests();
void clear_error_dialog_requests();

}  // namespace winapi::wininet
