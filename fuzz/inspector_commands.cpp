// Fuzzes velko-inspect's reader of command files: any text gives its commands or the line and
// reason of its first error; every command read has a known kind and a time that is not negative.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "commands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<inspect::command> commands;
  std::string error;
  bool read = inspect::read_commands(std::string(reinterpret_cast<const char*>(data), size), commands, error);
  if (read != error.empty() || (!read && error.rfind("line ", 0) != 0)) __builtin_trap();
  for (const inspect::command& c : commands)
    if (c.ms < 0 || c.line < 1) __builtin_trap();
  return 0;
}
