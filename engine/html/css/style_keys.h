// Owner keys: the narrow keys that order the rules of equal specificity by their source and
// let one source's rules be removed by prefix. Keys are made from indexes so that any number
// of sources and imports keep their order: ASCII, ordered as the indexes are, none a prefix of
// another, and all below "z", the key of sheets loaded for style sets.
#pragma once

#include <cstdint>

#include "tool/text/string.h"

namespace html {

// Index 0 to 24 give "A" to "Y"; then "Z" and two letters, "ZZ" and three, and so on.
tool::string style_key(uint32_t index);

// The key of sheets that style sets load by URL.
inline constexpr const char* style_set_sheet_key = "z";

}  // namespace html
