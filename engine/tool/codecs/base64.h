// Base64 (RFC 4648, "+" and "/") with a line feed after every 80 characters of complete
// groups, as data URLs and scripts take it.
#pragma once

#include <cstdint>

#include "tool/text/slice.h"

namespace tool {

template <class T>
class array;

// Appends the base64 text of data to out; nothing for empty data.
void base64_encode(bytes data, array<char>& out);

}  // namespace tool
