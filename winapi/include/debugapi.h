// Text for the debugger. Without a debugger it goes to the layer's sink, which tests read.
#pragma once

#include "windef.h"

void OutputDebugStringW(LPCWSTR text);
void OutputDebugStringA(LPCSTR text);
