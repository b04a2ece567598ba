// Checks of the area and buffer that CopyPixels is given.
#include "wic/pixel_rect.h"

#include <cstdint>

namespace wic {

// Turns CopyPixels' optional rectangle into a concrete area and proves that it fits both image and
// buffer. Callers can then index rows without further checks.
HRESULT resolve_copy(const WICRect* rect, UINT width, UINT height, UINT stride, UINT size, const BYTE* buffer,
                     WICRect& resolved) {
  resolved = rect ? *rect : WICRect{0, 0, INT(width), INT(height)};
  if (resolved.X < 0 || resolved.Y < 0 || resolved.Width < 0 || resolved.Height < 0 ||
      int64_t(resolved.X) + resolved.Width > int64_t(width) || int64_t(resolved.Y) + resolved.Height > int64_t(height))
    return E_INVALIDARG;
  // An empty area succeeds even with a null buffer.
  if (resolved.Width == 0 || resolved.Height == 0) return S_OK;
  if (!buffer) return E_POINTER;
  uint64_t row = uint64_t(resolved.Width) * 4;
  // The last row needs no padding: 2 by 3 pixels at stride 12 take 12 * 2 + 8 = 32 bytes.
  if (stride < row || uint64_t(stride) * (resolved.Height - 1) + row > size) return E_INVALIDARG;
  return S_OK;
}

}  // namespace wic
