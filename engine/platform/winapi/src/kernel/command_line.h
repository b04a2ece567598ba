// The command line GetCommandLineW answers; tests set their own.
#pragma once

#include <string>

namespace winapi {

void set_command_line(const std::u16string& line);

}  // namespace winapi
