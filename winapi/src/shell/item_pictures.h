// What a shell item shows at a size: a picture file's own pixels fitted into the square, or the
// icon its name and attributes give, as premultiplied BGRA rows, top first.
#pragma once

#include <string>

#include "cursors/icon_image.h"
#include "windef.h"

namespace winapi {

// S_OK with the picture fitted into size x size (shrunk, proportions kept); S_FALSE when the
// file is no picture the layer reads; a failure for a picture that is damaged or too large.
HRESULT read_fitted_picture(const std::u16string& path, int size, icon_image& out);
// The icon of the file's kind at size x size.
void item_icon(const std::u16string& path, DWORD attributes, int size, icon_image& out);

}  // namespace winapi
