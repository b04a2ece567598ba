// StretchDIBits: a DIB of any of the usual depths drawn into a device context's 32-bit
// surface, scaled by nearest pixels, through the viewport origin and clipped. The DIB is
// decoded whole first (its header says how long its palette and rows are). Source
// coordinates count from the top of the image for top-down DIBs and from the bottom for
// bottom-up ones, as the system counts them.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/last_error.h"
#include "gdi/gdi_objects.h"
#include "paint/region.h"
#include "wic/dib_pixels.h"
#include "winerror.h"
#include "wingdi.h"

namespace {

// The bytes of the header, its masks and its palette.
size_t dib_header_span(const BITMAPINFOHEADER& h) {
  size_t span = h.biSize;
  if (h.biSize == sizeof(BITMAPINFOHEADER) && h.biCompression == BI_BITFIELDS) span += 12;
  if (h.biBitCount <= 8) span += size_t(h.biClrUsed && h.biClrUsed <= 256 ? h.biClrUsed : 1u << h.biBitCount) * 4;
  return span;
}

}  // namespace

int StretchDIBits(HDC hdc, int x, int y, int dest_width, int dest_height, int source_x, int source_y, int source_width,
                  int source_height, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  using namespace winapi;
  if (!info || !bits || usage != DIB_RGB_COLORS || rop != SRCCOPY || dest_width <= 0 || dest_height <= 0 ||
      source_width <= 0 || source_height <= 0 || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) ||
      info->bmiHeader.biBitCount > 32)
    return fail(ERROR_INVALID_PARAMETER, 0);
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN || h.biWidth > LONG(wic::max_dib_side) ||
      std::abs(h.biHeight) > LONG(wic::max_dib_side))
    return fail(ERROR_INVALID_PARAMETER, 0);
  uint64_t rows = wic::dib_row_bytes(uint32_t(h.biWidth), h.biBitCount) * uint64_t(std::abs(h.biHeight));
  wic::dib_image img;
  if (!wic::decode_dib(reinterpret_cast<const uint8_t*>(info), dib_header_span(h), static_cast<const uint8_t*>(bits),
                       size_t(rows), img))
    return fail(ERROR_INVALID_PARAMETER, 0);
  gdi::dc_surface t;
  if (!gdi::surface_of(hdc, t) || t.bitmap->bits_per_pixel != 32) return fail(ERROR_INVALID_HANDLE, 0);
  int top_row = h.biHeight < 0 ? source_y : int(img.height) - source_y - source_height;
  int64_t left = int64_t(x) + t.state.viewport.x, top = int64_t(y) + t.state.viewport.y;
  RECT to{LONG(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX)), LONG(std::clamp<int64_t>(top, INT32_MIN, INT32_MAX)),
          LONG(std::clamp<int64_t>(left + dest_width, INT32_MIN, INT32_MAX)),
          LONG(std::clamp<int64_t>(top + dest_height, INT32_MIN, INT32_MAX))};
  RECT c = paint::rect_intersection(to, t.clip);
  for (LONG row = c.top; row < c.bottom; ++row) {
    int64_t sy = top_row + (int64_t(row) - top) * source_height / dest_height;
    uint8_t* out = t.bitmap->row(int(row));
    for (LONG col = c.left; col < c.right; ++col) {
      int64_t sx = source_x + (int64_t(col) - left) * source_width / dest_width;
      uint32_t pixel = 0;
      if (sx >= 0 && sy >= 0 && sx < int64_t(img.width) && sy < int64_t(img.height))
        std::memcpy(&pixel, &img.bgra[(size_t(sy) * img.width + size_t(sx)) * 4], 4);
      std::memcpy(out + size_t(col) * 4, &pixel, 4);
    }
  }
  return source_height;
}
