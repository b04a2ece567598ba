// The process command line split as the system splits it, each argument (the program path
// first) trimmed of surrounding white space.
#pragma once

#include "tool/function_ref.h"
#include "tool/text/slice.h"

namespace mswin {

void for_each_command_line_argument(tool::function_ref<void(tool::wchars arg)> visit);

}  // namespace mswin
