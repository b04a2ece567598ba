// The resource table in a resource section: the header (the letters "rsrc", the number of
// entries, the bytes in use, a zero word), the entries (type, name, language, offset, size: five
// 32-bit little-endian words each), then the names given as text and the data, each 8-aligned.
// A type or name word below 0x10000 is a number; with its top bit set, the rest is the offset of
// a text: a 16-bit length and that many UTF-16 units. A section of zeros is an empty table.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "resources/resource_key.h"
#include "windef.h"

namespace winapi {

struct resource_entry {
  resource_key type;
  resource_key name;
  WORD language = 0;
  std::span<const uint8_t> data;  // into the table read, or into storage its owner keeps
};

// Nothing when the bytes are not a table (damaged or not one of ours).
std::optional<std::vector<resource_entry>> read_resource_table(std::span<const uint8_t> section);
// The table's bytes; nothing when they exceed the capacity.
std::optional<std::vector<uint8_t>> write_resource_table(const std::vector<resource_entry>& entries, size_t capacity);

// The entry of (type, name), the language-neutral one first, else the first in the table; null
// with the error to report when there is none.
const resource_entry* find_resource_entry(const std::vector<resource_entry>& entries, const resource_key& type,
                                          const resource_key& name, DWORD& error);

}  // namespace winapi
