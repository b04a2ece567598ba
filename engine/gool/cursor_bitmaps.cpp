// Conversions between bitmaps and Windows icons: a bitmap becomes a cursor or icon handle through a
// 32-bit DIB section; the arrow cursor and image-list icons become bitmaps by drawing them into
// DIB sections, taking alpha from the icon's mask when its pictures carry none.
#include <algorithm>
#include <cstring>

#include "gool/bitmap.h"
#include "gool/cursor.h"
#include "gool/dib32.h"
#include "gool/premultiply.h"
#include "commctrl.h"
#include "windows.h"

namespace gool {
namespace {

// A view into the DIB's own memory, usable only while the DIB lives. Rows of 32-bit pixels have no
// padding, so width times height words cover it exactly. Callers check bits() first.
tool::tslice<argb> words_of(dib32& dib) {
  return {reinterpret_cast<argb*>(dib.bits()), size_t(dib.width()) * size_t(dib.height())};
}

// Alpha from a mask drawn black-on-white: 255 where the mask is black.
void alpha_from_mask(dib32& image, dib32& mask) {
  tool::tslice<argb> px = words_of(image), m = words_of(mask);
  // Only the mask's red byte is read: white 0x00FFFFFF gives 255 - 255 = 0, black gives 255. The
  // old alpha is dropped. The loop runs over the image's length, so both DIBs must have the same
  // size.
  for (size_t i = 0; i < px.length; ++i) px[i] = (px[i] & 0xFFFFFF) | (255 - (m[i] >> 16 & 0xFF)) << 24;
}

// Returns a section that the caller must delete, with its pixel memory in bits, or null on
// failure. The V5 header is used because it can declare an alpha mask.
HBITMAP make_cursor_section(size sz, void** bits) {
  BITMAPV5HEADER h{};
  h.bV5Size = sizeof h;
  h.bV5Width = sz.width;
  // A negative height makes the rows run top-down, so that to_icon_handle can copy pixels by plain
  // index.
  h.bV5Height = -sz.height;
  h.bV5Planes = 1;
  h.bV5BitCount = 32;
  h.bV5Compression = BI_BITFIELDS;
  h.bV5RedMask = 0x00FF0000;
  h.bV5GreenMask = 0x0000FF00;
  h.bV5BlueMask = 0x000000FF;
  h.bV5AlphaMask = 0xFF000000;
  HDC screen = GetDC(nullptr);
  HBITMAP section = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS, bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  return section;
}

tool::handle<bitmap> arrow_from_colour_bits(HBITMAP colour, size sz) {
  dib32 dib(sz.width, sz.height);
  if (!dib.bits()) return nullptr;
  BITMAPINFO info = dib.info();
  HDC screen = GetDC(nullptr);
  int rows = GetDIBits(screen, colour, 0, UINT(sz.height), dib.bits(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  // A partial read counts as failure, as the remaining rows would not hold the cursor's picture.
  return rows == sz.height ? new bitmap(dib, true) : nullptr;
}

tool::handle<bitmap> arrow_from_drawing(HICON icon, size sz) {
  dib32 image(sz.width, sz.height), mask(sz.width, sz.height);
  if (!image.bits() || !mask.bits()) return nullptr;
  // The mask starts white, so pixels that the mask drawing leaves untouched end up with alpha 0.
  memset(mask.bits(), 0xFF, size_t(mask.stride()) * sz.height);
  if (!DrawIconEx(mask.dc(), 0, 0, icon, sz.width, sz.height, 0, nullptr, DI_MASK) ||
      !DrawIconEx(image.dc(), 0, 0, icon, sz.width, sz.height, 0, nullptr, DI_IMAGE))
    return nullptr;
  // This must come before the bitmap is built, because its constructor premultiplies by the alpha
  // set here.
  alpha_from_mask(image, mask);
  return new bitmap(image, true);
}

}  // namespace

HICON bitmap::to_hicon(point hot_spot) { return to_icon_handle(false, hot_spot); }

HICON bitmap::to_icon() { return to_icon_handle(true, {}); }

// The caller owns the returned handle; the cursor destructor, for one, frees it with
// DestroyCursor. For icons the system ignores the hot spot.
HICON bitmap::to_icon_handle(bool icon_kind, point hot_spot) {
  size sz = get_size();
  tool::slice<argb> px = pixels();
  // The copy below writes px.length words into a section of width times height, so the two must
  // match.
  if (sz.width <= 0 || sz.height <= 0 || px.length != size_t(sz.width) * size_t(sz.height)) return nullptr;
  void* bits = nullptr;
  HBITMAP colour = make_cursor_section(sz, &bits);
  HBITMAP mask = colour ? CreateBitmap(sz.width, sz.height, 1, 1, nullptr) : nullptr;
  HICON icon = nullptr;
  if (mask) {
    auto* out = static_cast<argb*>(bits);
    // Icons take straight alpha: premultiplied 0x80800000 becomes 0x80FF0000, half-transparent
    // full red.
    for (size_t i = 0; i < px.length; ++i) out[i] = unpremultiply(px[i]);
    ICONINFO info{icon_kind ? TRUE : FALSE, DWORD(hot_spot.x), DWORD(hot_spot.y), mask, colour};
    icon = CreateIconIndirect(&info);
  }
  // CreateIconIndirect copies both bitmaps, so they are deleted whether or not it succeeded.
  if (mask) DeleteObject(mask);
  if (colour) DeleteObject(colour);
  return icon;
}

tool::handle<bitmap> cursor::arrow_bitmap(point& hot_spot) {
  cursor* arrow = stock(0);
  ICONINFO info{};
  // GetIconInfo hands out new bitmaps that must be deleted below, while the arrow itself is the
  // shared stock object and is left alone.
  if (!arrow || !arrow->handle || !GetIconInfo(arrow->handle, &info)) return nullptr;
  hot_spot = {int(info.xHotspot), int(info.yHotspot)};
  BITMAP colour{};
  tool::handle<bitmap> result;
  // A monochrome cursor has no colour bitmap and gives null, although hot_spot has been set by
  // then.
  if (info.hbmColor && GetObjectW(info.hbmColor, sizeof colour, &colour) && colour.bmWidth > 0 && colour.bmHeight > 0) {
    size sz{colour.bmWidth, colour.bmHeight};
    // Only 32-bit pictures can carry their own alpha; other depths are drawn so that the mask can
    // supply it.
    result = colour.bmBitsPixel == 32 ? arrow_from_colour_bits(info.hbmColor, sz) : arrow_from_drawing(arrow->handle, sz);
  }
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return result;
}

// Drawing an icon with alpha blends it over the transparent DIB, which leaves premultiplied
// words; they are taken as they are (the DIB constructor would premultiply them again).
tool::handle<bitmap> bitmap::from_image_list(size icon_size, HIMAGELIST list, int index) {
  dib32 image(icon_size.width, icon_size.height), mask(icon_size.width, icon_size.height);
  if (!image.bits() || !mask.bits()) return nullptr;
  memset(mask.bits(), 0xFF, size_t(mask.stride()) * icon_size.height);
  ImageList_DrawEx(list, index, mask.dc(), 0, 0, icon_size.width, icon_size.height, CLR_NONE, CLR_NONE, ILD_MASK);
  ImageList_DrawEx(list, index, image.dc(), 0, 0, icon_size.width, icon_size.height, CLR_NONE, CLR_NONE, ILD_NORMAL);
  tool::tslice<argb> px = words_of(image);
  // One pixel with alpha above 0 is enough to keep the drawn words; only when all are 0 does the
  // mask decide.
  if (std::all_of(px.begin(), px.end(), [](argb p) { return (p >> 24) == 0; })) {
    alpha_from_mask(image, mask);
    // The mask leaves straight colours, and set_pixels gets the words as premultiplied, so this
    // clears the colour under alpha 0.
    premultiply_all(px);
  }
  tool::handle<bitmap> result = new bitmap(icon_size, true, true);
  return result->set_pixels(tool::slice<argb>(px.start, px.length)) ? result : nullptr;
}

}  // namespace gool
