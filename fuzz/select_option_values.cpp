// Fuzzes the option value parsers that a list's "as" chooses: every parser takes any text, and
// what is not wholly a number of its kind comes back as the same text.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "html/behaviors/select_ctl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const char16_t* const kinds[] = {u"integer", u"numeric", u"float", u"auto", u"string", u""};
  std::vector<char16_t> units;
  for (size_t i = 1; i + 1 < size; i += 2) units.push_back(char16_t(data[i] | (data[i + 1] << 8)));
  tool::wchars text(units.data(), units.size());
  auto parse = html::behavior::value_parser_for(tool::wchars(kinds[data[0] % 6]));
  tool::value v = parse(text);
  if (v.is_string() && data[0] % 6 != 3 && !(v.get_chars() == text)) abort();
  v.to_string();
  return 0;
}
