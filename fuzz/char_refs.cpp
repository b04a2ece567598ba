// Fuzzes the resolution of character references (the text between "&" and ";").
#include <cstdint>
#include <cstdlib>

#include "tool/unicode/html_entities.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tool::chars name(reinterpret_cast<const char*>(data), size);
  char32_t c = tool::parse_html_entity(name);
  // Never past the last code point, never a surrogate (it would reach text alone).
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || (size < 2 && c != '?')) abort();
  return 0;
}
