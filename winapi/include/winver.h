// Version information of program files: the RT_VERSION resource in the VS_VERSIONINFO layout
// and the query of its values by path ("\", "\StringFileInfo\040904b0\ProductName", ...).
#pragma once

#include "windef.h"

#define VS_FFI_SIGNATURE 0xFEEF04BDL

typedef struct tagVS_FIXEDFILEINFO {
  DWORD dwSignature;
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
} VS_FIXEDFILEINFO;

// The size of the file's version block; 0 with ERROR_RESOURCE_TYPE_NOT_FOUND when it has none
// (or a damaged one), or with the file's error. *handle is set to 0.
DWORD GetFileVersionInfoSizeW(LPCWSTR file, LPDWORD handle);
// Copies at most `length` bytes of the block; a cut block stays readable by VerQueryValueW.
BOOL GetFileVersionInfoW(LPCWSTR file, DWORD handle, DWORD length, LPVOID data);
// A value of the block by its path of keys (compared ignoring case): *buffer points into the
// block, *length counts bytes for binary values and characters (with the terminator) for
// text. "\" is the VS_FIXEDFILEINFO. FALSE when the path names nothing.
BOOL VerQueryValueW(LPCVOID block, LPCWSTR sub_block, LPVOID* buffer, UINT* length);
