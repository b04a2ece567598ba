// The executable's own file name.
#pragma once

#include "windef.h"

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
