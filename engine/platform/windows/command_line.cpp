// Splitting the process command line with the system's quote and backslash rules.
#include "platform/windows/command_line.h"

#include <processenv.h>
#include <shellapi.h>
#include <winbase.h>

#include "tool/text/string_convert.h"

namespace mswin {

void for_each_command_line_argument(tool::function_ref<void(tool::wchars arg)> visit) {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args) return;
  for (int i = 0; i < count; ++i) visit(tool::trim(tool::wchars(args[i])));
  LocalFree(args);
}

}  // namespace mswin
