// The families font fallback tries for a script when the document's list has none with the
// character: per script class and language, a sans-serif and a serif list, each ending in "!"
// (the system font).
#pragma once

#include "tool/text/slice.h"

namespace d2d {

struct fallback_pair {
  const char16_t* sans;
  const char16_t* serif;
};

// The lists of each script; a back end whose system names other families has its own table.
struct fallback_table {
  fallback_pair japanese, traditional_chinese, simplified_chinese, arabic, hebrew, hangul, other;
};
extern const fallback_table directwrite_fallback_lists;

tool::wchars default_fallback_list(int script_class, tool::wchars language, bool serif,
                                   const fallback_table& table = directwrite_fallback_lists);

}  // namespace d2d
