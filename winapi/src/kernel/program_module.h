// The handle GetModuleHandleW(NULL) gives, for the layer's functions that take a module.
#pragma once

#include "windef.h"

namespace winapi {

HMODULE program_module();

}  // namespace winapi
