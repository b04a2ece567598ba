// Thread-local slots and process and thread identity.
#pragma once

#include "windef.h"

#define TLS_OUT_OF_INDEXES ((DWORD)0xFFFFFFFF)

DWORD TlsAlloc();
BOOL TlsFree(DWORD index);
LPVOID TlsGetValue(DWORD index);
BOOL TlsSetValue(DWORD index, LPVOID value);

DWORD GetCurrentProcessId();
DWORD GetCurrentThreadId();
