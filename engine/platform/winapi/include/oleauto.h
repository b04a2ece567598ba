// Automation strings: a length-prefixed, zero-terminated wide string whose pointer is to its
// first character.
#pragma once

#include "windef.h"

typedef WCHAR* BSTR;

// Null for null text or when memory runs out.
BSTR SysAllocString(const WCHAR* text);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
