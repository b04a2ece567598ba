// Drawing one icon picture into the 32-bit bitmap selected into a memory device context, for
// DrawIconEx and the image lists' drawing.
#pragma once

#include "windef.h"

namespace winapi {

struct icon_image;

enum class picture_mode {
  blend,  // premultiplied source-over, as icons with alpha are drawn
  copy,   // the picture's words as they are
  mask,   // black where the picture is opaque, the destination left where it is transparent
};

// The picture scaled (nearest pixel) to width x height at (x, y), clipped to the bitmap.
// False when hdc holds no 32-bit bitmap.
bool draw_picture(HDC hdc, int x, int y, int width, int height, const icon_image& picture, picture_mode mode);

}  // namespace winapi
