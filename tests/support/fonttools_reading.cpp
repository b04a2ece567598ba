// Running the fontTools script of the test tree and reading its lines.
#include "support/fonttools_reading.h"

#include <cstdio>
#include <sstream>

#include "support/source_tree.h"

namespace test_support {

font_reference read_with_fonttools(const std::string& file, const std::vector<uint32_t>& characters) {
  // The command goes through a shell; the single quotes keep a path with spaces one argument.
  std::string command = "/usr/bin/python3 " + test_source_path("winapi/dwrite/fixtures/font_metrics.py") +
                        " '" + file + "'";
  for (uint32_t c : characters) command += " " + std::to_string(c);
  font_reference out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char line[256];
  // fgets hands over at most 255 characters at a time, so the script's lines must be shorter to be
  // parsed whole.
  while (std::fgets(line, sizeof line, pipe)) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    // The first word selects the map; lines of another kind are skipped.
    if (kind == "metric") {
      std::string name;
      long value = 0;
      in >> name >> value;
      out.metrics[name] = value;
    } else if (kind == "glyph") {
      uint32_t code = 0;
      font_reference::glyph g;
      in >> code >> g.id >> g.advance >> g.x_min >> g.y_min >> g.x_max >> g.y_max;
      out.glyphs[code] = g;
    }
  }
  // The exit status is not looked at: a script that fails leaves the maps with what it printed
  // before.
  pclose(pipe);
  return out;
}

}  // namespace test_support
