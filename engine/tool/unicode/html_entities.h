// Resolution of HTML character references for the markup and CSS parsers.
#pragma once

#include "tool/text/slice.h"

namespace tool {

// Maps the text between "&" and ";" to a code point: "#123" and "#x7B" give the number (with
// 128-159 read as Windows-1252, and 0 and surrogates as U+FFFD), a known name its character; a
// name shorter than 2 characters gives '?', anything else 0.
char32_t parse_html_entity(chars name);

}  // namespace tool
