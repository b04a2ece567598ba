// GDI+ fonts over GDI's logical fonts: a font keeps the resolved GDI font object and its em
// size; a family keeps the DirectWrite family, whose faces answer the design metrics.
#include <algorithm>
#include <memory>

#include "dwrite/font_face.h"
#include "gdi/font_objects.h"
#include "gdiplus_flat.h"

using namespace Gdiplus;

// Wraps resolved GDI fonts and DirectWrite families in heap objects that callers hold as opaque
// pointers and release with the matching delete call. Both font creators end in make_font, which
// fixes the em size once, so later size queries just read it back. A family taken from a font
// feeds the metric getters, which share design_metric and differ only in the number they pick.
// Metrics are in design units: at size 16, an ascent of 1854 with an em height of 2048 is about
// 14.5 pixels.
struct GpFont {
  std::shared_ptr<winapi::gdi::gdi_font> font;
  REAL size = 16;
};

struct GpFontFamily {
  com::ref<IDWriteFontFamily> family;
};

namespace {

// The object is dereferenced at once, so it must not be null. One without a face gives
// GenericError and leaves the output pointer unwritten.
GpStatus make_font(std::shared_ptr<winapi::gdi::gdi_font> object, GpFont** font) {
  if (!object->font) return GenericError;
  *font = new GpFont{object, winapi::gdi::em_pixels(*object)};
  return Ok;
}

// The design metrics of the family's face nearest to the style.
bool style_metrics(const GpFontFamily* family, INT style, DWRITE_FONT_METRICS& out) {
  com::ref<IDWriteFont> face;
  // Only the bold and italic bits choose the face; other style bits are ignored. The match is the
  // nearest one, so a family lacking a bold face can still answer for bold.
  if (!family || !family->family ||
      FAILED(family->family->GetFirstMatchingFont(
          (style & FontStyleBold) ? DWRITE_FONT_WEIGHT_BOLD : DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STRETCH_NORMAL,
          (style & FontStyleItalic) ? DWRITE_FONT_STYLE_ITALIC : DWRITE_FONT_STYLE_NORMAL, face.out())) ||
      !face)
    return false;
  face->GetMetrics(&out);
  return true;
}

template <class Metric>
GpStatus design_metric(const GpFontFamily* family, INT style, UINT16* out, Metric metric) {
  DWRITE_FONT_METRICS m{};
  // On failure the output keeps its old value. Results above 65535 are capped, because a plain
  // cast to UINT16 would wrap them.
  if (!out || !style_metrics(family, style, m)) return InvalidParameter;
  *out = UINT16(std::min<unsigned>(metric(m), 0xFFFF));
  return Ok;
}

}  // namespace

GpStatus WINGDIPAPI GdipCreateFontFromLogfontW(HDC hdc, const LOGFONTW* logfont, GpFont** font) {
  if (!hdc || !logfont || !font) return InvalidParameter;
  return make_font(winapi::gdi::resolve_font(*logfont), font);
}

GpStatus WINGDIPAPI GdipCreateFontFromDC(HDC hdc, GpFont** font) {
  if (!font) return InvalidParameter;
  auto selected = winapi::gdi::selected_font(hdc);
  // Checked here because make_font would dereference a null font.
  if (!selected) return InvalidParameter;
  return make_font(std::move(selected), font);
}

GpStatus WINGDIPAPI GdipDeleteFont(GpFont* font) {
  if (!font) return InvalidParameter;
  delete font;
  return Ok;
}

GpStatus WINGDIPAPI GdipGetFontSize(GpFont* font, REAL* size) {
  if (!font || !size) return InvalidParameter;
  *size = font->size;
  return Ok;
}

// The family is a separate object, to be released with GdipDeleteFontFamily whether or not the
// font still exists.
GpStatus WINGDIPAPI GdipGetFamily(GpFont* font, GpFontFamily** family) {
  if (!font || !family) return InvalidParameter;
  *family = new GpFontFamily{font->font->family};
  return Ok;
}

GpStatus WINGDIPAPI GdipDeleteFontFamily(GpFontFamily* family) {
  if (!family) return InvalidParameter;
  delete family;
  return Ok;
}

GpStatus WINGDIPAPI GdipGetEmHeight(const GpFontFamily* family, INT style, UINT16* height) {
  return design_metric(family, style, height, [](const DWRITE_FONT_METRICS& m) { return unsigned(m.designUnitsPerEm); });
}

GpStatus WINGDIPAPI GdipGetCellAscent(const GpFontFamily* family, INT style, UINT16* ascent) {
  return design_metric(family, style, ascent, [](const DWRITE_FONT_METRICS& m) { return unsigned(m.ascent); });
}

GpStatus WINGDIPAPI GdipGetCellDescent(const GpFontFamily* family, INT style, UINT16* descent) {
  return design_metric(family, style, descent, [](const DWRITE_FONT_METRICS& m) { return unsigned(m.descent); });
}

GpStatus WINGDIPAPI GdipGetLineSpacing(const GpFontFamily* family, INT style, UINT16* spacing) {
  return design_metric(family, style, spacing, [](const DWRITE_FONT_METRICS& m) {
    // The line gap is signed, so the sum is taken in int and floored at 0: 1000 + 200 - 1300 gives
    // 0, not a huge unsigned number.
    return unsigned(std::max(0, int(m.ascent) + int(m.descent) + int(m.lineGap)));
  });
}
