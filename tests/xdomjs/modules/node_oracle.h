// Debian's nodejs as the oracle of the pure modules: a script run with arguments, and what it
// printed, one entry a line.
#pragma once

#include <string>
#include <vector>

#include "support/run_program.h"

namespace script_test {

inline std::vector<std::string> node_lines(const std::string& script, const std::vector<std::string>& arguments) {
  std::vector<std::string> command{"-e", script};
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::string out = winapi_test::run_program("/usr/bin/node", command).output;
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(out.substr(start, end - start));
  return lines;
}

}  // namespace script_test
