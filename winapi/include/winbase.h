// Small kernel helpers.
#pragma once

#include <stdarg.h>

#include "windef.h"

// a * b / c rounded half away from zero; -1 when c is 0 or the result overflows.
int MulDiv(int number, int numerator, int denominator);

// Case-insensitive comparison of ANSI (UTF-8) text in the user's locale: <0, 0 or >0.
int lstrcmpiA(LPCSTR string1, LPCSTR string2);

// Local memory: blocks the system hands out (CommandLineToArgvW's array) are freed here.
typedef HANDLE HLOCAL;
// NULL on success.
HLOCAL LocalFree(HLOCAL memory);

// Global memory: the blocks of the clipboard and of OLE data transfer. Handles are checked
// against the live blocks, so a stale or made-up handle is refused instead of followed.
// GMEM_FIXED blocks are their own address; other blocks are locked to reach their bytes.
// Every block starts zeroed.
typedef HANDLE HGLOBAL;
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE GMEM_SHARE
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Null for a handle that is not a live block; GMEM_FIXED blocks need no lock.
LPVOID GlobalLock(HGLOBAL memory);
// FALSE once the lock count reaches 0 (the last error then ERROR_SUCCESS), or for a bad handle.
BOOL GlobalUnlock(HGLOBAL memory);
// The bytes the block holds; 0 for a bad handle.
SIZE_T GlobalSize(HGLOBAL memory);
// Null on success; the handle itself for a bad handle.
HGLOBAL GlobalFree(HGLOBAL memory);

// Message texts. Only FORMAT_MESSAGE_FROM_SYSTEM is served: the English texts of the error
// codes the layer sets, ending in CR LF unless the width mask asks for no line breaks. With
// FORMAT_MESSAGE_ALLOCATE_BUFFER, buffer receives a block to free with LocalFree. The count of
// characters written (the terminator not counted); 0 and the last error on failure.
#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF
DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD message_id, DWORD language_id, LPWSTR buffer, DWORD size,
                     va_list* arguments);
