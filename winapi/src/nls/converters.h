// ICU converters of the code pages, kept per thread (a converter carries conversion state and
// must not be shared) and reset before each use.
#pragma once

#include <unicode/ucnv.h>

#include "windef.h"

namespace winapi {

// The converter of the code page, or null with ERROR_INVALID_PARAMETER when the code page does
// not exist.
UConverter* converter_for(UINT code_page);

}  // namespace winapi
