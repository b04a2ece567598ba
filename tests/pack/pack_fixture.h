// What the packager's tests share: icon files made in the test, the build's icon files, and a
// template program with a version block.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pack_test {

// An icon file whose images are the given bytes, with directory entries of size n×n for the nth.
std::vector<uint8_t> make_icon_file(const std::vector<std::string>& images);

// An icon file the build made from three pictures of the icon theme ("velko", "page", "package").
std::filesystem::path build_icon(const std::string& name);

// A small program file whose version block holds the texts in `table`, each with no room to spare.
std::vector<uint8_t> program_with_version(const std::u16string& table,
                                          const std::vector<std::pair<std::u16string, std::u16string>>& strings);

}  // namespace pack_test
