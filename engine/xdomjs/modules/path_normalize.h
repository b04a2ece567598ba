// The path normalisation of the script modules: lexical, on "/" alone ("\" is an ordinary
// character), keeping empty segments and ".." segments that have nothing to remove.
#pragma once

#include "tool/text/string.h"

namespace qjs {

// The text split at every "/": "." segments dropped, each ".." removing the last kept segment
// when that is not itself "..", kept otherwise; joined with "/", with the trailing "/" kept.
tool::ustring normalize_path(tool::wchars path);

}  // namespace qjs
