// A wide string in task memory, as COM interfaces hand text to their callers (who free it
// with CoTaskMemFree).
#pragma once

#include <string_view>

#include "windef.h"

namespace winapi {

// Null when memory runs out.
LPWSTR task_text(std::u16string_view text);

}  // namespace winapi
