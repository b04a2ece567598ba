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

#define FILE_TYPE_UNKNOWN 0x0000
#define FILE_TYPE_DISK 0x0001
#define FILE_TYPE_CHAR 0x0002
#define FILE_TYPE_PIPE 0x0003
// What is behind a handle with a descriptor: a terminal or another character device is
// FILE_TYPE_CHAR, a pipe or a socket FILE_TYPE_PIPE, a file, folder or block device
// FILE_TYPE_DISK. A handle without one answers FILE_TYPE_UNKNOWN with ERROR_INVALID_HANDLE.
DWORD GetFileType(HANDLE file);

#define FILE_NAME_NORMALIZED 0x0
#define VOLUME_NAME_DOS 0x0
// The path of an open file handle, from the descriptor behind it.
DWORD GetFinalPathNameByHandleW(HANDLE file, LPWSTR buffer, DWORD length, DWORD flags);

// Opening files as handles. The share mode is enforced against the other opens of the same
// file in this process (ERROR_SHARING_VIOLATION) and, through advisory locks, against other
// processes: an open that refuses to share writing locks the file, shared by readers-only opens
// and exclusively when it writes itself or refuses readers too.
#define GENERIC_READ 0x80000000
#define GENERIC_WRITE 0x40000000
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
// Unbuffered access is direct I/O where the file system allows it (whole aligned sectors from
// aligned buffers), else ordinary access; the two hints become read-ahead advice.
#define FILE_FLAG_NO_BUFFERING 0x20000000
#define FILE_FLAG_RANDOM_ACCESS 0x10000000
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
struct _SECURITY_ATTRIBUTES;
typedef struct _SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
// CREATE_ALWAYS and OPEN_ALWAYS create a missing file; when the file existed they succeed with
// the last error ERROR_ALREADY_EXISTS (CREATE_ALWAYS truncating it once the share is granted).
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share_mode, LPSECURITY_ATTRIBUTES attributes,
                   DWORD disposition, DWORD flags_and_attributes, HANDLE template_file);
DWORD GetFileSize(HANDLE file, LPDWORD size_high);
// Positioned transfers on synchronous handles: the offset of the OVERLAPPED structure is used
// and the file position ends after the bytes transferred; hEvent is ignored.
typedef struct _OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;
// Without an OVERLAPPED: up to the count from the file's position, fewer at its end (0 there).
// With one: from its offset; at or past the end FALSE with ERROR_HANDLE_EOF.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytes_to_read, LPDWORD bytes_read, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytes_to_write, LPDWORD bytes_written, LPOVERLAPPED overlapped);
// Durable: the data and the size reach the device.
BOOL FlushFileBuffers(HANDLE file);
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distance_high, DWORD method);
// Cuts or extends the file (with zeros) to its current position.
BOOL SetEndOfFile(HANDLE file);

// Temporary files. The temporary folder is private to the user (mode 0700, checked to be the
// user's own): $XDG_RUNTIME_DIR/velko-temp, else /tmp/velko-temp-UID. The path ends with "/".
// Returns the length without the terminator, or the size needed when the buffer is too small.
DWORD GetTempPathA(DWORD length, LPSTR buffer);
// unique 0: makes a new empty file PREFIX + hex number + ".tmp" (exclusively, mode 0600) and
// returns its number; otherwise only composes the name. buffer holds MAX_PATH characters.
UINT GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR buffer);
BOOL DeleteFileA(LPCSTR path);

// Renames a file or folder within one device. Without MOVEFILE_REPLACE_EXISTING an existing
// target fails with ERROR_ALREADY_EXISTS; with it a file target is replaced in one step (a
// folder or read-only target fails with ERROR_ACCESS_DENIED). Across devices it fails with
// ERROR_NOT_SAME_DEVICE and copies nothing. MOVEFILE_WRITE_THROUGH returns once the rename has
// reached the device. Other flags fail with ERROR_INVALID_PARAMETER.
#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_WRITE_THROUGH 0x00000008
BOOL MoveFileExW(LPCWSTR existing, LPCWSTR new_name, DWORD flags);
