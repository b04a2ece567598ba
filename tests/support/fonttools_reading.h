// Font metrics read independently of the engine: fontTools (run by the system's Python)
// reading a font file's tables, for tests that check metrics against the same file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace test_support {

struct font_reference {
  // DWRITE_FONT_METRICS by field name, in design units.
  std::map<std::string, long> metrics;
  struct glyph {
    long id = 0, advance = 0, x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  };
  // By character.
  std::map<uint32_t, glyph> glyphs;
};

// Empty when Python or fontTools cannot run.
font_reference read_with_fonttools(const std::string& file, const std::vector<uint32_t>& characters);

}  // namespace test_support
