// The application archive appended to an executable: the archive's bytes, then their length L
// and the marker ED AF 00 00, both 32-bit little-endian words, at the very end of the file.
// The runner reads its own executable this way; the packager writes the same trailer.
#pragma once

#include <cstdint>
#include <optional>

#include "tool/text/slice.h"

namespace trovex {

constexpr uint32_t appended_archive_marker = 0x0000AFED;
constexpr uint32_t appended_archive_trailer_size = 8;

// Where the archive lies in a file's bytes; nothing when there is no trailer, or when its
// length would reach before the start of the file.
std::optional<tool::slice<uint8_t>> find_appended_archive(tool::slice<uint8_t> file);

}  // namespace trovex
