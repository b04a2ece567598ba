// The script group of a code point, by which font fallback picks a family.
#pragma once

namespace tool {

// 1 Cyrillic, 2 Han, 3 Japanese kana, 4 Arabic, 5 Hebrew, 6 Hangul, 7 symbols; 0 for the rest.
int script_group(char32_t c);

}  // namespace tool
