// The registry, in process: HKEY_CURRENT_USER holds what the engine reads, the desktop
// window manager's colours under "Software\Microsoft\Windows\DWM" (Windows 10's default blue
// accent, #0078D7, in "AccentColor" and "ColorizationColor"), and HKEY_LOCAL_MACHINE the touch
// keyboard's server (the default value of
// "Software\Classes\CLSID\{054AAE20-4BEA-4347-8A35-64A533254A9D}\LocalServer32"); tests set
// other values.
#pragma once

#include "windef.h"

typedef LONG LSTATUS;
typedef DWORD REGSAM;
typedef HKEY* PHKEY;

#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))

#define KEY_QUERY_VALUE 0x0001
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_WOW64_64KEY 0x0100
#define READ_CONTROL 0x00020000L
#define KEY_READ (READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY)

#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_DWORD 4

// ERROR_SUCCESS, or ERROR_FILE_NOT_FOUND for a key that does not exist. Keys open for reading
// only: asking for more than KEY_READ and the view flags gives ERROR_ACCESS_DENIED.
LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR sub_key, DWORD options, REGSAM desired, PHKEY result);
// data null: only the size and type are answered; a size too small gives ERROR_MORE_DATA with
// the size needed. A missing value gives ERROR_FILE_NOT_FOUND.
LSTATUS RegQueryValueExW(HKEY key, LPCWSTR value_name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD data_size);
LSTATUS RegCloseKey(HKEY key);
