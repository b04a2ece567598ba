// Lexical clean-up of slash-separated names, as the resource archive looks them up.
#pragma once

#include "tool/text/string.h"

namespace tool {

// Drops "." segments and lets ".." remove the segment kept before it (a ".." with nothing
// before it is kept); empty segments stay, a trailing "/" stays. Backslashes are ordinary
// characters.
ustring normalize_path(wchars path);

}  // namespace tool
