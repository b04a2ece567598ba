// What the argv-writer (tests/support/argv_writer.cpp) wrote: the vector a started program got.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace winapi_test {

// The argv-writer of the build tree.
std::filesystem::path argv_writer_path();

// The vector written to the file, once the file is there (within 10 s); empty when it never came.
std::vector<std::string> written_arguments(const std::filesystem::path& file);

}  // namespace winapi_test
