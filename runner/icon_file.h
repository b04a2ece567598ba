// Windows icon files (.ico): a header (reserved 0, type 1, the image count n), n directory
// entries of 16 bytes (width, height, colour count, reserved, planes, bit count, size, offset),
// then the images. Executables keep them as the RT_ICON resources 1 to n and a group that lists
// them by those numbers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "tool/os/mapped_file.h"
#include "tool/text/slice.h"

namespace trovex {

// The group an executable's icon is found under.
constexpr uint16_t exe_icon_group = 107;

struct icon_image {
  uint8_t width = 0;
  uint8_t height = 0;
  uint8_t colors = 0;
  uint16_t planes = 0;
  uint16_t bit_count = 0;
  tool::bytes data;  // the image's bytes, cut to the file
};

// The images of an icon file; nothing when its header is not an icon's, it has no image, or it
// is shorter than its own directory.
std::optional<std::vector<icon_image>> read_icon_file(tool::bytes file);
// The images of the icon file at a path, mapped into `file`, which keeps their bytes; nothing
// also when the file cannot be read.
std::optional<std::vector<icon_image>> open_icon_file(tool::wchars path, tool::mm_file& file);

// Writes the images as RT_ICON 1 to n and the group as RT_GROUP_ICON `group`, language neutral,
// into an update begun with BeginUpdateResourceW; false when a write is refused.
bool write_icon_resources(HANDLE update, const std::vector<icon_image>& images, uint16_t group);

}  // namespace trovex
