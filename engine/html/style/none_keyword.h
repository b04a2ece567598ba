// The keyword "none" as shared string constants, which style fields store for a declared
// "none" (a context menu, a scrollbar set) so that every record shares one buffer.
#pragma once

#include "tool/text/string.h"

namespace html {

const tool::string& none_keyword();
const tool::ustring& none_keyword_w();

void build_none_keywords();
void release_none_keywords();

}  // namespace html
