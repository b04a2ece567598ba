// Running built programs from tests: the resource probe (tests/support/resource_probe.cpp), which
// tells what a program finds among its own resources once its file was updated, and the tools.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace winapi_test {

struct program_run {
  int exit_code = -1;  // -1 when it did not start or did not exit
  std::string output;  // what it wrote to its standard output
};

// Runs the program with the arguments and waits for it.
program_run run_program(const std::filesystem::path& program, const std::vector<std::string>& arguments);

// A program of the build tree, by its path from the test programs' folder.
std::filesystem::path built_program(const std::string& relative);

// The probe's lines for the (type, name) pairs: "size N" and the bytes in hex, or "error E".
std::vector<std::string> probe_resources(const std::filesystem::path& program,
                                         const std::vector<std::pair<std::string, std::string>>& lookups);

}  // namespace winapi_test
