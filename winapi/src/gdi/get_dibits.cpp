// GetDIBits into 32-bit pixels, top-down or bottom-up as the header's height asks. Rows of a
// 1-bit bitmap become black (bit 0) or white (bit 1) with a zero fourth byte. With null bits
// only the header is filled in.
#include <algorithm>
#include <cstring>

#include "base/last_error.h"
#include "gdi/gdi_objects.h"
#include "gdi/screen.h"
#include "winerror.h"
#include "wingdi.h"

namespace {

void describe(const winapi::gdi::bitmap_object& b, BITMAPINFOHEADER& h) {
  h.biWidth = b.width;
  h.biHeight = b.height;
  h.biPlanes = 1;
  h.biBitCount = WORD(b.bits_per_pixel);
  h.biCompression = BI_RGB;
  h.biSizeImage = DWORD(b.stride) * DWORD(b.height);
}

void copy_row(winapi::gdi::bitmap_object& b, int y, uint32_t* out) {
  const uint8_t* in = b.row(y);
  if (b.bits_per_pixel == 32) {
    std::memcpy(out, in, size_t(b.width) * 4);
    return;
  }
  for (int x = 0; x < b.width; ++x) out[x] = (in[x >> 3] >> (7 - (x & 7)) & 1) ? 0x00FFFFFFu : 0u;
}

}  // namespace

int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage) {
  if (!hdc || (hdc != winapi::screen_dc() && !winapi::gdi::find_dc(hdc))) return winapi::fail(ERROR_INVALID_HANDLE, 0);
  auto b = winapi::gdi::find_bitmap(bitmap);
  if (!b) return winapi::fail(ERROR_INVALID_HANDLE, 0);
  if (!info || usage != DIB_RGB_COLORS || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
    return winapi::fail(ERROR_INVALID_PARAMETER, 0);
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (!bits) {
    describe(*b, h);
    return 1;
  }
  if (h.biBitCount != 32 || h.biCompression != BI_RGB || h.biWidth != b->width || h.biHeight == INT32_MIN)
    return winapi::fail(ERROR_INVALID_PARAMETER, 0);
  bool top_down = h.biHeight < 0;
  int64_t rows = top_down ? -int64_t(h.biHeight) : h.biHeight;
  if (rows > b->height) rows = b->height;
  if (start >= rows) return 0;
  int64_t count = std::min<int64_t>(lines, rows - start);
  auto* out = static_cast<uint32_t*>(bits);
  // Scan line s of a bottom-up target is image row rows - 1 - s.
  for (int64_t s = 0; s < count; ++s) {
    int64_t scan = int64_t(start) + s;
    int y = int(top_down ? scan : rows - 1 - scan);
    copy_row(*b, y, out + s * b->width);
  }
  return int(count);
}
