// The runner is a host like any other: besides the foundation and the layer's Windows headers it
// includes only the engine function table's public header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/source_tree.h"

namespace {

namespace fs = std::filesystem;

bool allowed(const std::string& included, const fs::path& runner) {
  if (included == "api/trovex_api.h" || included.rfind("tool/", 0) == 0 || included.rfind("runner/", 0) == 0)
    return true;
  // angle-bracketed names are the system's and the layer's; quoted ones beside the file are the runner's
  return fs::exists(runner / included) || fs::exists(fs::path(test_source_path("../winapi/include")) / included);
}

TEST(RunnerIncludes, NothingOfTheEngineButThePublicHeaderAndTheFoundation) {
  fs::path runner = test_source_path("../runner");
  std::regex include_line(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(runner)) {
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_search(line, m, include_line)) continue;
      bool quoted = line.find('"') < line.find('<');
      std::string included = m[1];
      bool engine_header = fs::exists(fs::path(test_source_path("../engine")) / included);
      if (quoted || engine_header) {
        EXPECT_TRUE(allowed(included, runner)) << entry.path().filename() << " includes " << included;
      }
    }
  }
  EXPECT_GT(files, 10u);
}

}  // namespace
