// UTF-16 <-> UTF-8 for the layer's edges (POSIX paths, environment, host names), with invalid
// sequences replaced by U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace winapi {

std::string to_utf8(std::u16string_view text);
std::u16string to_utf16(std::string_view text);

// Length of a zero-terminated wide string.
size_t wide_length(const char16_t* text);

}  // namespace winapi
