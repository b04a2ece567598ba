// Wildcard patterns over names, URLs and file names: '*' any run, '?' any character, '#' a
// decimal digit, '[a-z]' / '[^a-z]' a set; outside sets a backslash is skipped.
#pragma once

#include "tool/text/slice.h"

namespace tool {

// Matches the whole text (up to its length or its first zero) against a zero-terminated
// pattern: 0 on a match, -1 otherwise. Strings convert to their slices.
int match_wildcard(wchars text, const char16_t* pattern);
int match_wildcard(chars text, const char* pattern);
bool matches_wildcard(wchars text, const char16_t* pattern);
bool matches_wildcard(chars text, const char* pattern);
// The same with no special meaning for a backslash (the URL handlers' patterns).
int match_wildcard_plain(wchars text, const char16_t* pattern);

}  // namespace tool
