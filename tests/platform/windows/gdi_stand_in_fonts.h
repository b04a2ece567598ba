// Windows families the GDI+ fallback lists name, stood in for by installed faces: a font file
// with its family names replaced, installed as a memory font.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "platform/windows/gdi/font_families.h"
#include "support/file_bytes.h"

namespace mswin::testing {

constexpr const char* droid_fallback = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
constexpr const char* dejavu_sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The font file with its Windows family names (typographic and plain) replaced by a name no
// longer than theirs.
inline std::vector<uint8_t> renamed_font(const char* path, const std::u16string& family) {
  std::vector<uint8_t> font = test_support::file_bytes(path);
  auto u16 = [&](size_t at) { return size_t(font[at] << 8 | font[at + 1]); };
  auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
  for (size_t t = 0, tables = u16(4); t < tables; ++t) {
    size_t record = 12 + 16 * t;
    if (std::memcmp(&font[record], "name", 4) != 0) continue;
    size_t table = u32(record + 8), strings = table + u16(table + 4);
    for (size_t n = 0, count = u16(table + 2); n < count; ++n) {
      size_t r = table + 6 + 12 * n;
      if (u16(r) != 3 || (u16(r + 6) != 1 && u16(r + 6) != 16) || u16(r + 8) < family.size() * 2) continue;
      font[r + 8] = uint8_t(family.size() * 2 >> 8);
      font[r + 9] = uint8_t(family.size() * 2);
      size_t text = strings + u16(r + 10);
      for (size_t i = 0; i < family.size(); ++i) {
        font[text + 2 * i] = uint8_t(family[i] >> 8);
        font[text + 2 * i + 1] = uint8_t(family[i]);
      }
    }
  }
  return font;
}

inline bool add_memory_font(const std::vector<uint8_t>& bytes, const std::u16string& family) {
  return gdi::add_memory_font(tool::bytes(bytes.data(), bytes.size()), tool::wchars(family.data(), family.size()));
}

}  // namespace mswin::testing
