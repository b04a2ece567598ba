// Windows code page numbers and the ICU converters behind them.
#pragma once

#include "windef.h"

namespace winapi {

// The code page a number stands for: the ANSI, OEM and thread code pages are UTF-8 (65001),
// the Mac code page is 10000.
UINT effective_code_page(UINT code_page);

// The ICU converter name of a code page, or null when the code page does not exist here.
const char* icu_converter_name(UINT code_page);

}  // namespace winapi
