// Base64 (RFC 4648, "+" and "/") with a line feed after every 80 characters of complete
// groups, as data URLs and scripts take it, and its decoding.
#pragma once

#include <cstdint>

#include "tool/text/slice.h"

namespace tool {

template <class T>
class array;

// Appends the base64 text of data to out; nothing for empty data.
void base64_encode(bytes data, array<char>& out);

// Appends the bytes of base64 text to out. Characters outside the alphabet ("=" padding and
// white space among them) are skipped; bits left over at the end are dropped.
void base64_decode(chars text, array<uint8_t>& out);

}  // namespace tool
