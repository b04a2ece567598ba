// CreateDIBSection and CreateBitmap. Sections hand their bits to the caller (rows padded to
// 4 bytes, bottom-up unless the height is negative); device bitmaps are top-down with rows
// padded to 2 bytes, as their initial bits are given.
#include <cstring>

#include "base/last_error.h"
#include "gdi/gdi_objects.h"
#include "winerror.h"
#include "wingdi.h"

namespace {

// 32-bit sections accept BI_BITFIELDS only with the masks of the BGRA layout.
bool standard_masks(const BITMAPINFO* info) {
  DWORD red, green, blue;
  if (info->bmiHeader.biSize >= sizeof(BITMAPV5HEADER)) {
    auto* v5 = reinterpret_cast<const BITMAPV5HEADER*>(info);
    red = v5->bV5RedMask, green = v5->bV5GreenMask, blue = v5->bV5BlueMask;
  } else {
    DWORD masks[3];
    std::memcpy(masks, info->bmiColors, sizeof masks);
    red = masks[0], green = masks[1], blue = masks[2];
  }
  return red == 0x00FF0000 && green == 0x0000FF00 && blue == 0x000000FF;
}

bool supported_format(const BITMAPINFO* info) {
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1) return false;
  if (h.biCompression == BI_RGB) return h.biBitCount == 32 || h.biBitCount == 1;
  return h.biCompression == BI_BITFIELDS && h.biBitCount == 32 && standard_masks(info);
}

}  // namespace

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS || section || !supported_format(info))
    return winapi::fail(ERROR_INVALID_PARAMETER, HBITMAP(nullptr));
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biHeight == INT32_MIN) return winapi::fail(ERROR_INVALID_PARAMETER, HBITMAP(nullptr));
  auto b = winapi::gdi::make_bitmap(h.biWidth, h.biHeight < 0 ? -h.biHeight : h.biHeight, h.biBitCount, 4);
  if (!b) return nullptr;
  b->top_down = h.biHeight < 0;
  b->section = true;
  void* memory = b->bits.data();
  HBITMAP handle = winapi::gdi::add_bitmap(std::move(b));
  if (bits) *bits = memory;
  return handle;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
  if (planes != 1) return winapi::fail(ERROR_INVALID_PARAMETER, HBITMAP(nullptr));
  auto b = winapi::gdi::make_bitmap(width, height, int(bits_per_pixel), 2);
  if (!b) return nullptr;
  if (bits) std::memcpy(b->bits.data(), bits, b->bits.size());
  return winapi::gdi::add_bitmap(std::move(b));
}
