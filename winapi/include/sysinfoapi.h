// The clock, the tick counts, the computer and user names and the reported system version.
#pragma once

#include "windef.h"

// Gives a program the time, the names of its computer and user, and a way to test the system
// version. Results come back through structures and buffers the caller supplies, except for the
// tick counts. A version test takes two steps: VerSetConditionMask builds up a 64-bit mask, one
// comparison at a time, and VerifyVersionInfoW applies it to the chosen fields.
void GetSystemTime(LPSYSTEMTIME time);
void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTimeAsFileTime(LPFILETIME time);
// Milliseconds in 32 bits wrap to 0 after about 49.7 days. Unsigned subtraction survives one wrap:
// 0x10 - 0xFFFFFFF0 is 0x20, 32 ms.
DWORD GetTickCount();
ULONGLONG GetTickCount64();

#define MAX_COMPUTERNAME_LENGTH 15

// Callers may pass any int (an out-of-range one is refused): the type holds every int.
typedef enum _COMPUTER_NAME_FORMAT : int {
  ComputerNameNetBIOS,
  ComputerNameDnsHostname,
  ComputerNameDnsDomain,
  ComputerNameDnsFullyQualified,
  ComputerNamePhysicalNetBIOS,
  ComputerNamePhysicalDnsHostname,
  ComputerNamePhysicalDnsDomain,
  ComputerNamePhysicalDnsFullyQualified,
  // One past the last format: numbering starts at 0, so this is 8 and 0 to 7 are valid.
  ComputerNameMax
} COMPUTER_NAME_FORMAT;

BOOL GetComputerNameW(LPWSTR buffer, LPDWORD size);
BOOL GetComputerNameExW(COMPUTER_NAME_FORMAT format, LPWSTR buffer, LPDWORD size);
BOOL GetUserNameW(LPWSTR buffer, LPDWORD size);

typedef struct _OSVERSIONINFOEXW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
} OSVERSIONINFOEXW, *LPOSVERSIONINFOEXW;

#define VER_MINORVERSION 0x0000001
#define VER_MAJORVERSION 0x0000002
#define VER_BUILDNUMBER 0x0000004
#define VER_PLATFORMID 0x0000008
#define VER_SERVICEPACKMINOR 0x0000010
#define VER_SERVICEPACKMAJOR 0x0000020
#define VER_SUITENAME 0x0000040
#define VER_PRODUCT_TYPE 0x0000080

// Comparison codes, not flags: they must not be combined with |, since VER_EQUAL | VER_GREATER
// would read as VER_GREATER_EQUAL.
#define VER_EQUAL 1
#define VER_GREATER 2
#define VER_GREATER_EQUAL 3
#define VER_LESS 4
#define VER_LESS_EQUAL 5
#define VER_AND 6
#define VER_OR 7

#define VER_PLATFORM_WIN32_NT 2
#define VER_NT_WORKSTATION 0x0000001

BOOL VerifyVersionInfoW(LPOSVERSIONINFOEXW version, DWORD type_mask, ULONGLONG condition_mask);
ULONGLONG VerSetConditionMask(ULONGLONG condition_mask, DWORD type_mask, BYTE condition);
