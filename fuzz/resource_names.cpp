// Fuzzes the splitter of "res:" texts: any UTF-16 text splits into a name of at most 260
// characters and a type, the HTML type as an empty one.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runner/resource_loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char16_t> text(size / 2);
  if (!text.empty()) std::memcpy(text.data(), data, text.size() * 2);
  trovex::resource_name split;
  if (!trovex::split_resource_name(tool::wchars(text.data(), text.size()), split)) {
    if (!text.empty() && text[0] != 0) abort();
    return 0;
  }
  if (split.name.size() + (split.type.empty() ? 0 : split.type.size() + 1) > 260) abort();
  if (split.name.find(u'\0') != std::u16string::npos || split.type.find(u'.') != std::u16string::npos) abort();
  return 0;
}
