// The system icon index: every icon the shell hands out gets one index, shared by all system
// image lists (as on Windows); each list draws the icon at its own size. Index 0 is the
// generic document.
#pragma once

#include <string_view>

#include "windef.h"

namespace winapi {

struct icon_image;

// The index of the icon for a name with the given attributes (a folder, a device or a file
// known by its extension).
int file_icon_index(std::u16string_view path, DWORD attributes);
// The icon of an index at a size, made on first use and kept; null for an unknown index.
const icon_image* file_icon_picture(int index, int size);

}  // namespace winapi
