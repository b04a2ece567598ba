// The VS_VERSIONINFO layout of version blocks: each node is its length in bytes, its value's
// length (characters for text, bytes for binary values), its type (1 text, 0 binary), its
// zero-terminated UTF-16 key, then its value and its children, each 32-bit aligned.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace winapi {

struct version_value {
  const uint8_t* data = nullptr;
  uint32_t length = 0;  // characters with the terminator for text, bytes for binary values
};

// The length the block's root claims, when it is at least a node header and fits the bytes.
std::optional<uint16_t> version_block_length(std::span<const uint8_t> bytes);

// The value at a path of keys separated by "\" (compared ignoring case; the empty path, or
// "\", is the root's value), read within the block's bytes; nothing when no node has that path.
std::optional<version_value> query_version_value(std::span<const uint8_t> block, std::u16string_view path);

}  // namespace winapi
