// The executable's own file name.
#pragma once

#include "windef.h"

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);

// name null: the program's own module, whose resources the layer supplies. Other names fail
// with ERROR_MOD_NOT_FOUND.
HMODULE GetModuleHandleW(LPCWSTR name);

typedef void (*FARPROC)(void);

// Dependencies of a library loaded by full path are looked for beside it.
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008

// A system library's name gives the layer's module of that name; any other name is a library
// file (both separators, "C:" the root), loaded at once with its dependencies found beside it.
// Null with ERROR_MOD_NOT_FOUND when it cannot be loaded, ERROR_INVALID_PARAMETER for a null
// name or flags other than 0 and LOAD_WITH_ALTERED_SEARCH_PATH. `file` must be null.
HMODULE LoadLibraryExW(LPCWSTR name, HANDLE file, DWORD flags);
// A function by name, or by ordinal below 0x10000; null with ERROR_PROC_NOT_FOUND when missing,
// ERROR_INVALID_HANDLE for a module that is not loaded.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
// Each load is freed once; FALSE with ERROR_INVALID_HANDLE for a module that is not loaded.
BOOL FreeLibrary(HMODULE module);
