// The errors of one checked text, found as the caller asks for them: each word of letters the
// dictionary does not know is one error whose corrective action is to look at suggestions.
#pragma once

#include <string>

#include "spellcheck.h"
#include "spelling/dictionary.h"

namespace winapi::spelling {

// A new enumerator holding one reference; it keeps its own copy of the text.
IEnumSpellingError* make_spelling_errors(dictionary& words, std::u16string text);

}  // namespace winapi::spelling
