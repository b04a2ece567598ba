// The in-process COM classes this process can create, by class identifier.
#pragma once

#include "unknwn.h"

namespace com {

// Makes a new instance holding one reference.
using class_factory = HRESULT (*)(IUnknown** object);

// The factory of a registered class, or null; the contexts it is served in (CLSCTX_*).
class_factory find_class(REFCLSID class_id, DWORD& contexts);

}  // namespace com
