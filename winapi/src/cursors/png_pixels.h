// PNG pictures inside cursor and icon files and the icon themes, decoded to straight BGRA.
#pragma once

#include <cstddef>
#include <cstdint>

namespace winapi {

struct icon_image;

// False for damaged data or a picture larger than icon_size_acceptable allows.
bool decode_png_icon(const uint8_t* data, size_t size, icon_image& out);
// The same for pictures of any kind, refused when a side is above max_side or the area above
// max_area, before anything is allocated.
bool decode_png_picture(const uint8_t* data, size_t size, int64_t max_side, int64_t max_area, icon_image& out);
bool is_png(const uint8_t* data, size_t size);

}  // namespace winapi
