// The window's blur-behind mode as scripts read and write it: the words of the "blur-behind"
// vocabulary, joined by single spaces.
#pragma once

#include <cstdint>

#include "tool/text/string.h"

namespace qjs {

// Not set: empty; the inherit marker: "inherit"; 0: "none"; otherwise the words whose bits
// the mode has, in the vocabulary's order.
tool::ustring blur_behind_to_text(int32_t mode);
// The words of the text from not set (html::parse_blur_behind); false when none was known.
bool blur_behind_from_text(tool::wchars text, int32_t& mode);

}  // namespace qjs
