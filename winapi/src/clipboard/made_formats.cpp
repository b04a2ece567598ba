// The formats the clipboard makes from those set on it: the three text formats from one
// another (ANSI and OEM text are UTF-8 here), and a DIB and a bitmap from one another. Text is
// read up to its first zero within its block; a DIB is decoded within its block.
#include <cstring>
#include <string>

#include "clipboard/clipboard_record.h"
#include "clipboard/global_view.h"
#include "gdi/gdi_objects.h"
#include "wic/dib_pixels.h"
#include "winbase.h"
#include "wingdi.h"
#include "winnls.h"
#include "winuser.h"

namespace winapi::clipboard {

namespace {

// Derives a clipboard format from one that was set, into a new handle, so that source and result
// can be freed apart. make_format picks the first set entry that can serve and passes its handle
// to a converter, which returns null when it cannot read the source. formats_made_from names the
// same pairs for listing, so a pair added to one must be added to the other.
bool is_narrow_text(UINT format) { return format == CF_TEXT || format == CF_OEMTEXT; }

HANDLE wide_from_narrow(HANDLE source) {
  global_view in(source);
  if (!in.bytes()) return nullptr;
  const char* text = reinterpret_cast<const char*>(in.bytes());
  // The block need not hold a terminator, so the search stops at its size.
  size_t length = strnlen(text, in.size());
  // A length of 0 makes MultiByteToWideChar fail, so empty text skips it and becomes a block with
  // just the terminator.
  int wide = length ? MultiByteToWideChar(CP_ACP, 0, text, int(length), nullptr, 0) : 0;
  std::u16string out(size_t(wide), u'\0');
  if (wide) MultiByteToWideChar(CP_ACP, 0, text, int(length), out.data(), wide);
  return global_copy(out.c_str(), (out.size() + 1) * sizeof(char16_t));
}

HANDLE narrow_from_wide(HANDLE source) {
  global_view in(source);
  if (!in.bytes()) return nullptr;
  const auto* text = reinterpret_cast<const char16_t*>(in.bytes());
  // Whole units only: a block of 7 bytes is read as at most 3.
  size_t length = 0, units = in.size() / sizeof(char16_t);
  while (length < units && text[length]) ++length;
  int narrow = length ? WideCharToMultiByte(CP_ACP, 0, text, int(length), nullptr, 0, nullptr, nullptr) : 0;
  std::string out(size_t(narrow), '\0');
  if (narrow) WideCharToMultiByte(CP_ACP, 0, text, int(length), out.data(), narrow, nullptr, nullptr);
  return global_copy(out.c_str(), out.size() + 1);
}

HANDLE bitmap_from_dib(HANDLE source) {
  global_view in(source);
  wic::dib_image img;
  if (!in.bytes() || !wic::decode_dib(in.bytes(), in.size(), nullptr, 0, img)) return nullptr;
  return CreateBitmap(int(img.width), int(img.height), 1, 32, img.bgra.data());
}

// A top-down 32-bit DIB of a 32-bit bitmap.
HANDLE dib_from_bitmap(HANDLE source) {
  auto b = gdi::find_bitmap(source);
  if (!b || b->bits_per_pixel != 32) return nullptr;
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = b->width;
  // A negative height marks rows stored top first, the order in which the loop below writes them.
  h.biHeight = -b->height;
  h.biPlanes = 1;
  h.biBitCount = 32;
  h.biCompression = BI_RGB;
  // DIB rows are padded to 4 bytes, which 32-bit pixels meet at every width: 3 pixels take 12
  // bytes, and 2 such rows after the 40-byte header make a block of 64.
  size_t row = size_t(b->width) * 4;
  h.biSizeImage = DWORD(row * size_t(b->height));
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof h + h.biSizeImage);
  global_view out(block);
  if (!out.bytes()) return nullptr;
  std::memcpy(out.bytes(), &h, sizeof h);
  for (int y = 0; y < b->height; ++y) std::memcpy(out.bytes() + sizeof h + size_t(y) * row, b->row(y), row);
  return block;
}

}  // namespace

HGLOBAL global_copy(const void* bytes, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  global_view out(block);
  if (!out.bytes()) return nullptr;
  std::memcpy(out.bytes(), bytes, size);
  return block;
}

std::vector<UINT> formats_made_from(UINT format) {
  switch (format) {
    case CF_TEXT: return {CF_UNICODETEXT, CF_OEMTEXT};
    case CF_OEMTEXT: return {CF_UNICODETEXT, CF_TEXT};
    case CF_UNICODETEXT: return {CF_TEXT, CF_OEMTEXT};
    case CF_DIB: return {CF_BITMAP};
    case CF_BITMAP: return {CF_DIB};
    default: return {};
  }
}

HANDLE make_format(const clipboard_record& r, UINT format) {
  for (const clip_entry& e : r.entries) {
    // Made entries are no source: each derives from a set one, which is read instead.
    if (e.made) continue;
    if (format == CF_UNICODETEXT && is_narrow_text(e.format)) return wide_from_narrow(e.data);
    if (is_narrow_text(format) && e.format == CF_UNICODETEXT) return narrow_from_wide(e.data);
    if (is_narrow_text(format) && is_narrow_text(e.format)) {
      global_view in(e.data);
      // Both narrow formats share one encoding here, so the bytes pass unchanged, but into a block
      // of their own, as each entry's handle is freed separately.
      return in.bytes() ? global_copy(in.bytes(), in.size()) : nullptr;
    }
    if (format == CF_BITMAP && e.format == CF_DIB) return bitmap_from_dib(e.data);
    if (format == CF_DIB && e.format == CF_BITMAP) return dib_from_bitmap(e.data);
  }
  return nullptr;
}

}  // namespace winapi::clipboard
