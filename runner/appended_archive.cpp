// Reading the trailer of an appended application archive.
#include "appended_archive.h"

#include "tool/codecs/byte_order.h"

namespace trovex {

std::optional<tool::slice<uint8_t>> find_appended_archive(tool::slice<uint8_t> file) {
  if (file.length < appended_archive_trailer_size) return std::nullopt;
  const uint8_t* trailer = file.end() - appended_archive_trailer_size;
  if (tool::load_le32(trailer + 4) != appended_archive_marker) return std::nullopt;
  uint32_t length = tool::load_le32(trailer);
  // The size check above keeps this subtraction from wrapping. In a 108-byte file a length of 100
  // gives a slice from offset 0 and 101 gives nothing; a length of 0 gives an empty slice, not
  // nullopt.
  if (length > file.length - appended_archive_trailer_size) return std::nullopt;
  return tool::slice<uint8_t>(trailer - length, length);
}

}  // namespace trovex
