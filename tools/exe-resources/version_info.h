// Version blocks in the VS_VERSIONINFO layout, as the build writes them into programs: the fixed
// file information, one string table and the translation that names it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace exe_resources {

struct version_info {
  uint16_t file_version[4] = {};
  std::u16string table = u"040004b0";  // the string table's language and code page, in hex
  std::vector<std::pair<std::u16string, std::u16string>> strings;
  // Each text's value holds at least this many characters with its terminator: room for the
  // packager, which overwrites texts in place, to write longer ones.
  size_t room = 0;
};

std::vector<uint8_t> make_version_block(const version_info& info);

}  // namespace exe_resources
