// Small operations on strings and character buffers that many callers share.
#pragma once

#include "tool/text/string.h"

namespace tool {

template <class T>
class array;

// The narrow string lower-cased byte by byte (ASCII letters only, as in the "C" locale).
string to_lower(string s);

// The array's characters, with a 0 stored just after them (not part of the slice) so that
// the storage can be read as zero-terminated text.
wchars buffer_as_slice(array<char16_t>& buffer);

// The text in UTF-8, after the byte-order mark EF BB BF when mark is set. Lone surrogates
// become U+FFFD.
string to_utf8_bom(wchars text, bool mark);
// Appends the text in UTF-8 (lone surrogates as U+FFFD).
void append_utf8(wchars text, array<uint8_t>& out);

}  // namespace tool
