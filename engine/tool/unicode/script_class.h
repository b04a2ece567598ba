// The script class of a character, as font fallback groups scripts: 1 Cyrillic, 2 Han,
// 3 Kana, 4 Arabic, 5 Hebrew, 6 Hangul, 7 symbols and emoji, 0 any other.
#pragma once

namespace tool {

int script_class_of(char32_t ch);

}  // namespace tool
