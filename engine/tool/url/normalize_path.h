// Lexical clean-up of slash-separated names, as the resource archive looks them up and the
// environment module joins paths.
#pragma once

#include "tool/text/string.h"

namespace tool {

// Drops "." segments and lets ".." remove the segment kept before it; a ".." with nothing
// before it is kept, and one before which only the root of an absolute path is left ("/" or a
// drive's "C:/") is dropped, so that an absolute path stays absolute and a relative one
// relative. A ".." never removes a "..". Empty segments stay (but for one that would begin a
// relative result); a trailing "/" stays after a segment. Backslashes are ordinary characters.
ustring normalize_path(wchars path);

}  // namespace tool
