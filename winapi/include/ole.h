// The parts of the COM runtime the engine calls: task memory, GUID creation and object
// creation over the in-process class table.
#pragma once

#include "windef.h"

#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER)

struct IUnknown;
typedef IUnknown* LPUNKNOWN;

LPVOID CoTaskMemAlloc(SIZE_T size);
void CoTaskMemFree(LPVOID block);
HRESULT CoCreateGuid(GUID* guid);
// The braced registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case hex) in task memory.
HRESULT StringFromCLSID(REFCLSID class_id, LPWSTR* text);
HRESULT CoCreateInstance(REFCLSID class_id, LPUNKNOWN outer, DWORD context, REFIID interface_id, LPVOID* object);

// OLE on the calling thread: S_OK for the first call, S_FALSE for each further one; every
// call is matched by an OleUninitialize. reserved must be null.
HRESULT OleInitialize(LPVOID reserved);
void OleUninitialize();
