// The thread's last error.
#pragma once

#include "windef.h"

DWORD GetLastError();
void SetLastError(DWORD error);
