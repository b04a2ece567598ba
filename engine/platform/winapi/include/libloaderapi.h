// The executable's own file name.
#pragma once

#include "windef.h"

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);

// name null: the program's own module, whose resources the layer supplies. Other names fail
// with ERROR_MOD_NOT_FOUND.
HMODULE GetModuleHandleW(LPCWSTR name);
