// The command line GetCommandLineW answers; tests set their own.
#pragma once

#include <string>

namespace winapi {

void set_command_line(const std::u16string& line);

// What separates the arguments of a command line outside quotes.
inline bool is_argument_blank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace winapi
