// What Python's re.split makes of texts at CR LF, CR and LF, for the plain editor's tests:
// each piece then cut every 24000 characters (an empty piece stays one line), the pieces of a
// text joined with "|".
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace controls_test {

inline std::vector<std::string> oracle_lines(const std::vector<std::string>& texts) {
  winapi_test::temp_folder folder;
  std::vector<std::string> arguments = {"-c",
                                        "import re, sys\n"
                                        "for name in sys.argv[1:]:\n"
                                        "    text = open(name, 'rb').read().decode('ascii')\n"
                                        "    lines = []\n"
                                        "    for piece in re.split(r'\\r\\n|\\r|\\n', text):\n"
                                        "        lines += [piece[i:i + 24000] for i in range(0, len(piece), 24000)] or ['']\n"
                                        "    print('|'.join(lines))\n"};
  for (size_t i = 0; i < texts.size(); ++i) {
    std::string name = (folder.path() / std::to_string(i)).string();
    std::ofstream(name, std::ios::binary) << texts[i];
    arguments.push_back(name);
  }
  winapi_test::program_run run = winapi_test::run_program("/usr/bin/python3", arguments);
  EXPECT_EQ(run.exit_code, 0);
  std::vector<std::string> out;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) out.push_back(line);
  return out;
}

}  // namespace controls_test
