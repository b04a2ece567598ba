// Small ELF program files with a resource section, for the tests of the resource functions and
// of the packager: the real programs are too large to copy for every case.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace winapi_test {

// An ELF file with a ".text" section, the section `name` of `capacity` bytes starting with
// `content`, and their section headers.
std::vector<uint8_t> make_program_file(size_t capacity, std::span<const uint8_t> content = {},
                                       std::string_view name = "velko_resources");

std::vector<uint8_t> read_whole_file(const std::filesystem::path& path);
void write_whole_file(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace winapi_test
