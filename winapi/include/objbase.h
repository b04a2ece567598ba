// COM object creation with the root interface, as callers of CoCreateInstance include it.
#pragma once

#include "ole.h"
#include "unknwn.h"
#include "winbase.h"

struct IStream;
// A stream over a global memory block (a new one for a null handle), growing with what is
// written past its end when it owns the block; delete_on_release frees the block with the
// stream.
HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL delete_on_release, IStream** stream);
