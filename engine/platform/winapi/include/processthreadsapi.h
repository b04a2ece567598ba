// Thread-local slots, process and thread identity, and the thread's stack.
#pragma once

#include "windef.h"

#define TLS_OUT_OF_INDEXES ((DWORD)0xFFFFFFFF)

DWORD TlsAlloc();
BOOL TlsFree(DWORD index);
LPVOID TlsGetValue(DWORD index);
BOOL TlsSetValue(DWORD index, LPVOID value);

DWORD GetCurrentProcessId();
DWORD GetCurrentThreadId();

// The lowest and the highest address of the calling thread's stack.
void GetCurrentThreadStackLimits(PULONG_PTR low_limit, PULONG_PTR high_limit);
