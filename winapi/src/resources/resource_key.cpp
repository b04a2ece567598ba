// Resource keys from the arguments of the resource functions.
#include "resources/resource_key.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "winuser.h"

namespace winapi {

namespace {

// "#123": the number 123, as the resource compiler spells a numbered name in text.
std::optional<uint16_t> number_in_text(std::u16string_view text) {
  if (text.size() < 2 || text.size() > 6 || text[0] != u'#') return std::nullopt;
  uint32_t value = 0;
  for (char16_t c : text.substr(1)) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + uint32_t(c - u'0');
  }
  if (value == 0 || value > 0xFFFF) return std::nullopt;
  return uint16_t(value);
}

char16_t upper_unit(char16_t c) {
  // Surrogates stay as they are; letters outside the basic plane keep their case.
  return c >= 0xD800 && c <= 0xDFFF ? c : char16_t(u_toupper(c));
}

}  // namespace

std::optional<resource_key> resource_key_of(LPCWSTR argument) {
  if (IS_INTRESOURCE(argument)) {
    uint16_t id = uint16_t(reinterpret_cast<ULONG_PTR>(argument));
    if (id == 0) return std::nullopt;
    return resource_key{id, {}};
  }
  std::u16string_view text(argument);
  if (text.empty() || text.size() > 0xFFFF) return std::nullopt;
  if (std::optional<uint16_t> id = number_in_text(text)) return resource_key{*id, {}};
  return resource_key{0, upper_case(text)};
}

std::u16string upper_case(std::u16string_view text) {
  std::u16string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), upper_unit);
  return upper;
}

bool equal_ignoring_case(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char16_t x, char16_t y) { return upper_unit(x) == upper_unit(y); });
}

}  // namespace winapi
