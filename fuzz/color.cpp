// Fuzzes the parser of colour text, and checks that what it gives prints and resolves: an
// opaque colour prints as rgb() text that parses back to the same colour.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gool/color.h"
#include "gool/system_colors.h"
#include "tool/text/string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tool::chars text(reinterpret_cast<const char*>(data), size);
  gool::color_ref c = gool::parse_color(text);
  if (gool::is_system_color(c) && gool::system_color_code_of(c) > 40)
    abort();
  gool::resolve_color(c);
  tool::ustring printed = gool::color_to_string(c);
  if (gool::is_packed(c) && gool::alpha_of(gool::packed_color(c)) == 255) {
    std::string narrow(printed.begin(), printed.end());
    if (gool::parse_color(tool::chars(narrow.data(), narrow.size())) != c) abort();
  }
  return 0;
}
