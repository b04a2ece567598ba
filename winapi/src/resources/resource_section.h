// The resource section every program is linked with: an allocated ELF section of fixed
// capacity, zeros (an empty table) until a build step or an update writes a table into the
// file. The running program reads its own from memory; other files are found by section name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace winapi {

constexpr std::string_view resource_section_name = "velko_resources";
constexpr size_t resource_section_capacity = 256 * 1024;

std::span<const uint8_t> program_resource_section();

}  // namespace winapi
