// The engine as the runner reaches it: the engine function table, as any host does.
#pragma once

#include "api/trovex_api.h"

namespace trovex {

inline const trovex_api& api() { return *get_api(); }

// The wide-text receiver for engine entries that deliver text: param is a std::u16string.
void receive_wstring(const trovex_wchar* text, uint32_t length, void* param);

}  // namespace trovex
