// Types and names of resources, and the case-blind comparison of keys that resource names and
// version-block keys share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "windef.h"

namespace winapi {

// A number, or text kept in upper case.
struct resource_key {
  uint16_t id = 0;
  std::u16string text;
  bool operator==(const resource_key&) const = default;
};

// The key of a type or name argument: a number below 0x10000, "#123", or other text; nothing
// for null, the number 0, and empty text or text too long for the table.
std::optional<resource_key> resource_key_of(LPCWSTR argument);

std::u16string upper_case(std::u16string_view text);
bool equal_ignoring_case(std::u16string_view a, std::u16string_view b);

}  // namespace winapi
