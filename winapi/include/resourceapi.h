// Executable resources: the running program's own are found, loaded and locked; another program
// file's are rewritten in place by an update, which never changes the file's length.
#pragma once

#include "windef.h"

DECLARE_HANDLE(HRSRC);
typedef HANDLE HGLOBAL;

// Types and names are numbers below 0x10000 (or "#123" text) or text compared ignoring case.
#define RT_ICON ((LPCWSTR)(ULONG_PTR)3)
#define RT_GROUP_ICON ((LPCWSTR)(ULONG_PTR)14)
#define RT_VERSION ((LPCWSTR)(ULONG_PTR)16)
#define RT_HTML ((LPCWSTR)(ULONG_PTR)23)

#define LANG_NEUTRAL 0x00
#define SUBLANG_NEUTRAL 0x00
#define LANG_GERMAN 0x07
#define LANG_ENGLISH 0x09
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_ENGLISH_US 0x01
#define SUBLANG_GERMAN 0x01
#define PRIMARYLANGID(language) ((WORD)(language) & 0x3FF)
#define MAKELANGID(primary, sub) ((WORD)((((WORD)(sub)) << 10) | (WORD)(primary)))

// module null or GetModuleHandleW(NULL): the program's own resources, the language-neutral one
// first. Null with ERROR_RESOURCE_TYPE_NOT_FOUND or ERROR_RESOURCE_NAME_NOT_FOUND when missing,
// ERROR_RESOURCE_DATA_NOT_FOUND for another module or a damaged table.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
// The resource's bytes, which stay valid for the life of the program; LockResource answers them.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
// 0 with ERROR_RESOURCE_DATA_NOT_FOUND for a handle FindResourceW did not give.
DWORD SizeofResource(HMODULE module, HRSRC resource);

// Starts an update of a program file's resources, all of them dropped with delete_existing.
// Null with the file's error, or ERROR_BAD_EXE_FORMAT when it has no resource table to keep.
HANDLE BeginUpdateResourceW(LPCWSTR file, BOOL delete_existing);
// Adds or replaces the resource of (type, name, language); null data of size 0 deletes it.
BOOL UpdateResourceW(HANDLE update, LPCWSTR type, LPCWSTR name, WORD language, LPVOID data, DWORD size);
// Writes the table into the file (unless discard) and ends the update. FALSE with
// ERROR_NOT_ENOUGH_MEMORY when the table outgrows the file's resource section; the file is then
// left as it was.
BOOL EndUpdateResourceW(HANDLE update, BOOL discard);
