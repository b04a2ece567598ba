// Locales: names to Windows locale identifiers, locale-aware comparison, locale information,
// and the process's current language and country.
#pragma once

#include <cstdint>

#include "tool/text/slice.h"

namespace tool {

template <class C, class OC>
class string_t;
using ustring = string_t<char16_t, char>;

// The identifier of a locale name ("en-US"); the user's default for an empty or unknown name.
uint32_t locale_name_to_lcid(wchars name);

// -1, 0 or 1; -2 when the comparison fails. Sensitivity 0 ignores case, width, kana type and
// diacritics; 1 case, width and kana type; 2 width, kana type and diacritics; 3 width and kana
// type; any other value compares exactly.
int locale_compare(wchars locale, int sensitivity, wchars a, wchars b);
// The same with the caller's comparison flags (their low 8 bits).
int locale_compare_flags(wchars a, wchars b, uint32_t flags, wchars locale);

// One item of locale information (GetLocaleInfoW); empty on failure.
ustring locale_info(uint32_t lcid, uint32_t type);

// The ISO 639 language and ISO 3166 country, taken on first use from the user's default
// locale (or the system's); true when the language is known.
bool get_current_language(ustring& language, ustring& country, bool user_default = true);
void set_current_language(wchars language, wchars country);

}  // namespace tool
