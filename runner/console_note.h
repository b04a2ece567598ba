// The runner's own notes to the user, printed through the process's debug sink (the console),
// as a warning or an error with no source prefix.
#pragma once

#include "tool/text/slice.h"

namespace trovex {

enum class note_kind : unsigned { warning = 1, error = 2 };

void console_note(note_kind kind, tool::wchars text);

}  // namespace trovex
