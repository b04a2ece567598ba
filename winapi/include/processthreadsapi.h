// Thread-local slots, process and thread identity, the processors the process may run on, and
// the thread's stack.
#pragma once

#include "windef.h"

#define TLS_OUT_OF_INDEXES ((DWORD)0xFFFFFFFF)

DWORD TlsAlloc();
BOOL TlsFree(DWORD index);
LPVOID TlsGetValue(DWORD index);
BOOL TlsSetValue(DWORD index, LPVOID value);

DWORD GetCurrentProcessId();
DWORD GetCurrentThreadId();

// The pseudo handle that stands for the calling process.
HANDLE GetCurrentProcess();
// One bit for each processor the process may run on, and for each the system has (the first
// 64); only the calling process can be asked.
BOOL GetProcessAffinityMask(HANDLE process, DWORD_PTR* process_mask, DWORD_PTR* system_mask);

// The lowest and the highest address of the calling thread's stack.
void GetCurrentThreadStackLimits(PULONG_PTR low_limit, PULONG_PTR high_limit);
