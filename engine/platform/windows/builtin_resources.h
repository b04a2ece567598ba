// The window layer's names for the engine's built-in resources ("trovex:" URLs): the entries
// of the process-wide archive, looked up as its reader does (letter case ignored, "#n" by
// index).
#pragma once

#include "tool/text/slice.h"

namespace mswin {

// The named entry's bytes, or the empty slice.
tool::bytes builtin_resource(tool::wchars name);

struct named_sheet {
  tool::bytes data;
  tool::wchars name;
};

// The master style sheet with its entry name, for the master style sheet cache.
named_sheet master_style_sheet();

}  // namespace mswin
