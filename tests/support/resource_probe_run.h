// Running a copy of the resource probe (tests/support/resource_probe.cpp): what a program finds
// among its own resources once its file was updated.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace winapi_test {

// The probe built beside the test programs.
std::filesystem::path resource_probe_path();
// Its lines for the (type, name) pairs: "size N" and the bytes in hex, or "error E".
std::vector<std::string> probe_resources(const std::filesystem::path& program,
                                         const std::vector<std::pair<std::string, std::string>>& lookups);

}  // namespace winapi_test
