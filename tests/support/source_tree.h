// Paths of files kept in the source tree (fixtures), independent of where a test runs and of
// how the compiler was told the test's own file name.
#pragma once

#include <string>

// The path of a file given relative to the tests/ folder, e.g. "tool/codecs/fixtures/zip/a.zip".
std::string test_source_path(const std::string& relative);

// The whole content of a file, empty when it cannot be read.
std::string read_file(const std::string& path);
