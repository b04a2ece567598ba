// The blocks another program offers in a drag: text as ANSI or wide bytes with their zero, and
// a wide file list (DROPFILES with the names, each ending in a zero, and a zero after the last).
#pragma once

#include <shellapi.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace mswin::testing {

inline std::vector<uint8_t> bytes_of(const std::string& s, bool zero = true) {
  std::vector<uint8_t> out(s.begin(), s.end());
  if (zero) out.push_back(0);
  return out;
}

inline std::vector<uint8_t> wide_bytes(const std::u16string& s) {
  return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(s.c_str()),
                              reinterpret_cast<const uint8_t*>(s.c_str() + s.size() + 1));
}

inline std::vector<uint8_t> file_list(const std::u16string& names) {
  DROPFILES d{};
  d.pFiles = sizeof d;
  d.fWide = TRUE;
  std::vector<uint8_t> out(sizeof d + names.size() * 2);
  std::memcpy(out.data(), &d, sizeof d);
  std::memcpy(out.data() + sizeof d, names.data(), names.size() * 2);
  return out;
}

}  // namespace mswin::testing
