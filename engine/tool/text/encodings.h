// Text in named character encodings ("utf-8", "windows-1251", "koi8-r" ...) and their
// Windows code pages.
#pragma once

#include <cstdint>

#include "tool/text/slice.h"

namespace tool {

template <class C, class OC>
class string_t;
using ustring = string_t<char16_t, char>;
template <class T>
class array;

// The code page of an encoding name (letter case ignored); 0 for a name not known.
unsigned code_page_of(chars encoding);
// Always succeeds: an unknown name or "system" decodes as UTF-8.
ustring decode_to_wide(bytes data, chars encoding);
// Appends the encoded text to out; false for an unknown name or "system", or when the
// system cannot convert to the code page (out is then unchanged).
bool encode_from_wide(wchars text, chars encoding, array<uint8_t>& out);

}  // namespace tool
