// The device-independent bitmap form of one picture in a .cur or .ico file: a
// BITMAPINFOHEADER of twice the picture's height, a palette for 1, 4 and 8 bits per pixel, the
// colour rows and the 1-bit mask rows, both from the bottom up.
#pragma once

#include <cstddef>
#include <cstdint>

namespace winapi {

struct icon_image;

bool decode_dib_icon(const uint8_t* data, size_t size, icon_image& out);

}  // namespace winapi
