// Fuzzes the editors' "filter" reader: any text reads into a set, and every unit is tested
// against it; a leading "^" gives exactly the complement of the same set without it.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "html/behaviors/char_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char16_t> units(size / 2);
  for (size_t i = 0; i < units.size(); ++i) units[i] = char16_t(data[2 * i] | (data[2 * i + 1] << 8));
  tool::wchars text(units.data(), units.size());
  html::behavior::char_filter filter(text);
  if (!units.empty() && units[0] != u'^' && units[0] != u'~') {
    std::vector<char16_t> negated(units);
    negated.insert(negated.begin(), u'^');
    html::behavior::char_filter complement(tool::wchars(negated.data(), negated.size()));
    for (uint32_t c = 0; c < 0x10000; c += 97)
      if (filter.allows(char16_t(c)) == complement.allows(char16_t(c))) abort();
  }
  for (char16_t c : units) filter.allows(c);
  return 0;
}
