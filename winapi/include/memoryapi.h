// Read-only mappings of whole files. A view stays readable when another process shrinks the
// file under it: the pages past the new end read as zeros instead of faulting.
#pragma once

#include "windef.h"

#define PAGE_READONLY 0x02
#define FILE_MAP_READ 0x0004

struct _SECURITY_ATTRIBUTES;
typedef struct _SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// Only unnamed PAGE_READONLY mappings of open files; a maximum size of 0 maps the whole file,
// which must not be empty (ERROR_FILE_INVALID).
HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect, DWORD maximum_size_high,
                          DWORD maximum_size_low, LPCWSTR name);
// FILE_MAP_READ views; the offset is a multiple of 64 KiB and 0 bytes maps to the end.
LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offset_high, DWORD offset_low, SIZE_T bytes);
BOOL UnmapViewOfFile(LPCVOID base);

// Page-aligned private memory: committed and reserved together (MEM_COMMIT | MEM_RESERVE) as
// PAGE_READWRITE, zero-filled; released whole with MEM_RELEASE and a size of 0.
#define MEM_COMMIT 0x00001000
#define MEM_RESERVE 0x00002000
#define MEM_RELEASE 0x00008000
#define PAGE_READWRITE 0x04
LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocation_type, DWORD protect);
BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD free_type);
