// What the system collection takes from fontconfig, as a file: the families with their faces,
// the family the configuration matches to "sans-serif" and the families it binds strongly to
// names that were asked for, with what they were derived under (a key naming the
// configuration's inputs, and the stamps of its files and folders).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_stamps.h"
#include "dwrite/font_records.h"

namespace winapi::dwrite {

using substitute_map = std::map<std::u16string, std::vector<std::u16string>>;

struct font_facts {
  std::string key;
  std::vector<file_stamp> stamps;
  family_list families;
  std::u16string sans;
  substitute_map substitutes;
};

std::string encode_font_facts(const font_facts& facts);

// Nothing unless the bytes are a whole, undamaged file of this format with sound values.
std::optional<font_facts> decode_font_facts(std::string_view bytes);

}  // namespace winapi::dwrite
