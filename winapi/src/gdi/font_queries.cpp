// What the font selected into a device context covers: its Unicode ranges (UTF-16 units, as a
// GLYPHSET) and the glyphs of UTF-16 units. Units are taken one by one, as GDI takes them:
// a surrogate has no glyph.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "base/last_error.h"
#include "dwrite/font_face.h"
#include "gdi/font_objects.h"
#include "winerror.h"

namespace {

// The face's characters of the Basic Multilingual Plane as (first, count) ranges whose counts
// fit 16 bits.
std::vector<WCRANGE> bmp_ranges(winapi::dwrite::font_face& face) {
  std::vector<WCRANGE> out;
  for (auto [first, last] : face.character_ranges()) {
    if (first > 0xFFFF) break;
    last = std::min<UINT32>(last, 0xFFFF);
    for (UINT32 start = first; start <= last;) {
      UINT32 count = std::min<UINT32>(last - start + 1, 0xFFFF);
      out.push_back(WCRANGE{WCHAR(start), USHORT(count)});
      start += count;
    }
  }
  return out;
}

}  // namespace

DWORD GetFontUnicodeRanges(HDC hdc, LPGLYPHSET glyphs) {
  auto font = winapi::gdi::selected_font(hdc);
  if (!font) return winapi::fail(ERROR_INVALID_HANDLE, DWORD(0));
  winapi::dwrite::font_face* face = font->layer_face();
  std::vector<WCRANGE> ranges = face ? bmp_ranges(*face) : std::vector<WCRANGE>{};
  DWORD size = DWORD(offsetof(GLYPHSET, ranges) + sizeof(WCRANGE) * std::max<size_t>(ranges.size(), 1));
  if (!glyphs) return size;
  glyphs->cbThis = size;
  glyphs->flAccel = 0;
  glyphs->cRanges = DWORD(ranges.size());
  glyphs->cGlyphsSupported = 0;
  for (size_t i = 0; i < ranges.size(); ++i) {
    glyphs->ranges[i] = ranges[i];
    glyphs->cGlyphsSupported += ranges[i].cGlyphs;
  }
  return size;
}

DWORD GetGlyphIndicesW(HDC hdc, LPCWSTR text, int count, WORD* glyphs, DWORD flags) {
  auto font = winapi::gdi::selected_font(hdc);
  if (!font) return winapi::fail(ERROR_INVALID_HANDLE, DWORD(GDI_ERROR));
  if (count < 0 || (count && (!text || !glyphs))) return winapi::fail(ERROR_INVALID_PARAMETER, DWORD(GDI_ERROR));
  const WORD missing = (flags & GGI_MARK_NONEXISTING_GLYPHS) ? 0xFFFF : 0;
  winapi::dwrite::font_face* face = font->layer_face();
  for (int i = 0; i < count; ++i) {
    UINT32 unit = text[i];
    UINT16 glyph = 0;
    if (face && (unit < 0xD800 || unit > 0xDFFF)) face->GetGlyphIndices(&unit, 1, &glyph);
    glyphs[i] = glyph ? glyph : missing;
  }
  return DWORD(count);
}
