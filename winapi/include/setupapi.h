// Device enumeration: the devices present of a setup class (keyboards), each with its device
// instance identifier ("ACPI\PNP0303\...", "HID\VID_..."). The machine's devices are in-process
// state; tests change them.
#pragma once

#include "windef.h"

typedef void* HDEVINFO;
typedef DWORD CONFIGRET;
typedef DWORD DEVINST;

#define DIGCF_PRESENT 0x00000002
#define CR_SUCCESS 0x00000000
#define CR_NO_SUCH_DEVINST 0x0000000D
#define CR_BUFFER_SMALL 0x0000001A

typedef struct _SP_DEVINFO_DATA {
  DWORD cbSize;
  GUID ClassGuid;
  DEVINST DevInst;
  ULONG_PTR Reserved;
} SP_DEVINFO_DATA, *PSP_DEVINFO_DATA;

extern const GUID GUID_DEVCLASS_KEYBOARD;

// A list of the class's devices, INVALID_HANDLE_VALUE on failure; freed by
// SetupDiDestroyDeviceInfoList.
HDEVINFO SetupDiGetClassDevsW(const GUID* class_guid, LPCWSTR enumerator, HWND parent, DWORD flags);
// FALSE with ERROR_NO_MORE_ITEMS past the last device.
BOOL SetupDiEnumDeviceInfo(HDEVINFO devices, DWORD index, PSP_DEVINFO_DATA data);
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO devices);
// The instance identifier with its terminator; CR_BUFFER_SMALL when it does not fit.
CONFIGRET CM_Get_Device_IDW(DEVINST device, LPWSTR buffer, ULONG length, ULONG flags);
