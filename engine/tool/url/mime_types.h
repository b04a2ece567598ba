// MIME types of file names by their extension (letter case matters).
#pragma once

#include "tool/text/slice.h"

namespace tool {

template <class C, class OC>
class string_t;
using string = string_t<char, char16_t>;

// The first type of the extension's row; empty when the table has none.
chars mime_type_by_extension(chars extension);
// The type of the text after the last "." of a file name or URL; empty without one.
string mime_type_of(chars file_name);

}  // namespace tool
