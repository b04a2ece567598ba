// Strings across encodings at the engine's edges (the system ANSI code page, UTF-8) and the
// small string tests that need the system's services.
#pragma once

#include "tool/text/string.h"

namespace tool {

// The wide form of text in the system ANSI code page, into target.
void ansi_to_wide(ustring& target, bytes text);
void ansi_to_wide(ustring& target, const string& text);
void ansi_to_wide(ustring& target, const char* text);
// The text in the system ANSI code page, into target.
void wide_to_ansi(string& target, wchars text);

// The slice without leading and trailing white space.
wchars trim(wchars text);
chars trim(chars text);

// True when text is "on", letter case ignored (the runner's debug switch).
bool is_on(const char* text);

}  // namespace tool
