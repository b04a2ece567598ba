// Window images as PNG files, for the images a headless run leaves behind.
#pragma once

#include <string>

#include "display/backing_image.h"

namespace winapi::display {

// Writes the premultiplied image as straight-alpha RGBA; false (errno kept) when the file
// could not be written or the image is empty.
bool write_png_file(const image& picture, const std::string& path);

}  // namespace winapi::display
