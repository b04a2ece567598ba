// Icons made from bitmaps and given back as bitmaps: CreateIconIndirect reads the colour and
// mask bitmaps through GetDIBits; GetIconInfo makes new ones with CreateBitmap. A colour bitmap
// without any alpha takes its transparency from the mask (a set bit is transparent).
#include <cstring>

#include "base/last_error.h"
#include "cursors/icon_handles.h"
#include "winerror.h"
#include "wingdi.h"
#include "winuser.h"

namespace winapi {
namespace {

// The negative height asks for rows from the top down, the order icon_image keeps. Any source
// format is converted to 32-bit words, and fewer rows than asked for count as failure.
bool read_rows(HBITMAP bitmap, int width, int height, std::vector<uint32_t>& out) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  out.assign(size_t(width) * height, 0);
  HDC screen = GetDC(nullptr);
  int rows = GetDIBits(screen, bitmap, 0, UINT(height), out.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return rows == height;
}

// Both bitmaps are required, so a mask without a colour bitmap is refused. The mask is read at the
// colour bitmap's size, which lets the two vectors be walked with one index.
bool picture_from_bitmaps(const ICONINFO& info, icon_image& out) {
  BITMAP colour{};
  if (!info.hbmColor || !info.hbmMask || GetObjectW(info.hbmColor, sizeof colour, &colour) != sizeof colour)
    return fail(ERROR_INVALID_PARAMETER, false);
  // Must precede read_rows, which allocates width * height words.
  if (!icon_size_acceptable(colour.bmWidth, colour.bmHeight)) return fail(ERROR_INVALID_PARAMETER, false);
  std::vector<uint32_t> mask;
  if (!read_rows(info.hbmColor, colour.bmWidth, colour.bmHeight, out.pixels) ||
      !read_rows(info.hbmMask, colour.bmWidth, colour.bmHeight, mask))
    return false;
  bool any_alpha = false;
  for (uint32_t p : out.pixels) any_alpha |= (p >> 24) != 0;
  // One pixel with alpha is enough to leave the mask unused for the whole picture. Otherwise any
  // colour in the converted mask word means a set bit.
  if (!any_alpha)
    for (size_t i = 0; i < mask.size(); ++i)
      out.pixels[i] = (mask[i] & 0xFFFFFF) ? 0 : out.pixels[i] | 0xFF000000u;
  out.width = colour.bmWidth;
  out.height = colour.bmHeight;
  // Icons point with their centre, and the caller's hot spot is used only for cursors.
  out.hot_x = info.fIcon ? out.width / 2 : int(info.xHotspot);
  out.hot_y = info.fIcon ? out.height / 2 : int(info.yHotspot);
  return true;
}

// Rows of a 1-bit device bitmap are padded to 16 bits.
std::vector<uint8_t> mask_bits(const icon_image& p) {
  // 16 pixels take 2 bytes a row, 17 take 4. The leftmost pixel is the highest bit, so x = 9 sets
  // 0x40 in byte 1. Only alpha 0 sets a bit; partly transparent pixels stay clear.
  size_t stride = (size_t(p.width) + 15) / 16 * 2;
  std::vector<uint8_t> bits(stride * p.height, 0);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (!(p.pixels[size_t(y) * p.width + x] >> 24)) bits[y * stride + x / 8] |= uint8_t(0x80 >> (x % 8));
  return bits;
}

}  // namespace
}  // namespace winapi

// Builds a still picture as an animation of one frame and one step, so drawing needs no separate
// case. The object keeps its own pixels and does not refer to the caller's bitmaps afterwards.
HICON CreateIconIndirect(PICONINFO info) {
  if (!info) return winapi::fail(ERROR_INVALID_PARAMETER, HICON(nullptr));
  auto icon = std::make_shared<winapi::icon_object>();
  icon->is_icon = info->fIcon != 0;
  winapi::icon_image picture;
  if (!winapi::picture_from_bitmaps(*info, picture)) return nullptr;
  icon->animation.frames.push_back(std::move(picture));
  icon->animation.sequence = {0};
  icon->animation.rates = {0};
  return winapi::add_icon(std::move(icon));
}

// Reports the first step only. Both bitmaps are new and belong to the caller, who must delete
// them; `*info` is written only on success.
BOOL GetIconInfo(HICON handle, PICONINFO info) {
  auto icon = winapi::find_icon(handle);
  if (!icon || !info) return FALSE;
  const winapi::icon_image& p = icon->picture_at_step(0);
  HBITMAP colour = CreateBitmap(p.width, p.height, 1, 32, p.pixels.data());
  // The vector from mask_bits is a temporary that lives until the end of this statement, long
  // enough for CreateBitmap to read it.
  HBITMAP mask = colour ? CreateBitmap(p.width, p.height, 1, 1, winapi::mask_bits(p).data()) : nullptr;
  // A null mask covers both failures, and a colour bitmap already made is deleted so that it does
  // not leak.
  if (!mask) {
    if (colour) DeleteObject(colour);
    return FALSE;
  }
  *info = {icon->is_icon, DWORD(p.hot_x), DWORD(p.hot_y), mask, colour};
  return TRUE;
}
