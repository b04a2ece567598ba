// The open mode text of "open" ("r", "w", "a+", "wx" ...) as libuv's open flags.
#pragma once

#include <cstddef>

namespace qjs::uv {

// "r" reads; "w" writes, creating and truncating; "a" writes, creating and appending; "+"
// reads and writes; "x" fails when the file exists; other characters count for nothing.
int open_flags(const char* text, size_t length);

}  // namespace qjs::uv
