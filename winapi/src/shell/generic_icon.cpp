// A white page with a grey edge, three quarters of the width, drawn at any size.
#include "shell/generic_icon.h"

#include <cstddef>

#include "cursors/icon_image.h"

namespace winapi {

icon_image generic_document_icon(int size) {
  icon_image icon;
  icon.width = icon.height = size;
  icon.pixels.assign(size_t(size) * size, 0);
  int left = size / 8, right = size - size / 8 - 1, top = 0, bottom = size - 1;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      bool edge = x == left || x == right || y == top || y == bottom;
      icon.pixels[size_t(y) * size + x] = edge ? 0xFF808080u : 0xFFFFFFFFu;
    }
  return icon;
}

}  // namespace winapi
