// The families font fallback tries for a script when the document's list has none with the
// character: per script class and language, a sans-serif and a serif list, each ending in "!"
// (the system font).
#pragma once

#include "tool/text/slice.h"

namespace d2d {

tool::wchars default_fallback_list(int script_class, tool::wchars language, bool serif);

}  // namespace d2d
