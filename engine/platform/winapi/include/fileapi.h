// Finding files and resolving paths. Paths accept both separators; "C:" is the root "/".
#pragma once

#include "windef.h"

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_DEVICE 0x00000040
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)

typedef struct _WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];
} WIN32_FIND_DATAW, *PWIN32_FIND_DATAW, *LPWIN32_FIND_DATAW;

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data);
BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data);
BOOL FindClose(HANDLE find);
DWORD GetFileAttributesW(LPCWSTR path);
DWORD GetFullPathNameW(LPCWSTR path, DWORD buffer_length, LPWSTR buffer, LPWSTR* file_part);

#define FILE_NAME_NORMALIZED 0x0
#define VOLUME_NAME_DOS 0x0
// The path of an open file handle, from the descriptor behind it.
DWORD GetFinalPathNameByHandleW(HANDLE file, LPWSTR buffer, DWORD length, DWORD flags);

// Opening files as handles. Only OPEN_EXISTING is supported; the share mode is enforced
// against the other opens of the same file in this process (ERROR_SHARING_VIOLATION).
#define GENERIC_READ 0x80000000
#define GENERIC_WRITE 0x40000000
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define OPEN_EXISTING 3
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
struct _SECURITY_ATTRIBUTES;
typedef struct _SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share_mode, LPSECURITY_ATTRIBUTES attributes,
                   DWORD disposition, DWORD flags_and_attributes, HANDLE template_file);
DWORD GetFileSize(HANDLE file, LPDWORD size_high);
// Synchronous reads only (overlapped must be null): up to the count from the file's position,
// fewer at its end (0 there).
struct _OVERLAPPED;
typedef struct _OVERLAPPED* LPOVERLAPPED;
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytes_to_read, LPDWORD bytes_read, LPOVERLAPPED overlapped);

// Temporary files. The temporary folder is private to the user (mode 0700, checked to be the
// user's own): $XDG_RUNTIME_DIR/velko-temp, else /tmp/velko-temp-UID. The path ends with "/".
// Returns the length without the terminator, or the size needed when the buffer is too small.
DWORD GetTempPathA(DWORD length, LPSTR buffer);
// unique 0: makes a new empty file PREFIX + hex number + ".tmp" (exclusively, mode 0600) and
// returns its number; otherwise only composes the name. buffer holds MAX_PATH characters.
UINT GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR buffer);
BOOL DeleteFileA(LPCSTR path);
