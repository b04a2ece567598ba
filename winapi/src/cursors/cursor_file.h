// Cursor files as LoadCursorFromFile reads them: a .cur (or .ico) directory of pictures, of
// which the one nearest the system cursor size is taken, or a RIFF "ACON" animated cursor
// whose frames are such files and whose steps name a frame and a display time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cursors/icon_image.h"

namespace winapi {

struct cursor_animation {
  std::vector<icon_image> frames;
  // One entry per step: the frame shown and its time in jiffies (1/60 s).
  std::vector<uint32_t> sequence;
  std::vector<uint32_t> rates;
};

// The picture nearest `wanted_size` from a .cur or .ico file; false for anything else or a
// damaged file.
bool read_cursor_directory(const uint8_t* data, size_t size, int wanted_size, icon_image& out);
// Either kind of file; a .cur gives one frame and one step.
bool read_cursor_file(const uint8_t* data, size_t size, int wanted_size, cursor_animation& out);

}  // namespace winapi
