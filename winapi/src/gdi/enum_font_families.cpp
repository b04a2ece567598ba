// EnumFontFamiliesExW over the system collection: with an empty face name one call for each
// family (its regular face), else one for each face of the named family or of the family that
// stands in for it. Every face the layer reads is an outline font, so each is reported as TrueType.
#include <string>

#include "dwrite/font_records.h"
#include "dwrite/system_fonts.h"
#include "gdi/font_objects.h"

namespace {

struct face_report {
  LOGFONTW logfont{};
  TEXTMETRICW metrics{};
};

face_report report_of(const std::u16string& family, IDWriteFont* font, BYTE charset) {
  face_report r;
  r.logfont.lfWeight = LONG(font->GetWeight());
  r.logfont.lfItalic = font->GetStyle() != DWRITE_FONT_STYLE_NORMAL;
  r.logfont.lfCharSet = charset;
  r.logfont.lfPitchAndFamily = VARIABLE_PITCH;
  family.copy(r.logfont.lfFaceName, LF_FACESIZE - 1);
  DWRITE_FONT_METRICS m{};
  font->GetMetrics(&m);
  r.metrics.tmHeight = LONG(m.ascent + m.descent);
  r.metrics.tmAscent = LONG(m.ascent);
  r.metrics.tmDescent = LONG(m.descent);
  r.metrics.tmWeight = r.logfont.lfWeight;
  r.metrics.tmItalic = r.logfont.lfItalic;
  r.metrics.tmPitchAndFamily = r.logfont.lfPitchAndFamily;
  r.metrics.tmCharSet = charset;
  return r;
}

// One call for each face of the family (its regular face alone when `regular_only`), reported
// under the name; 0 when a call asked to stop.
int report_faces(IDWriteFontFamily* family, const std::u16string& name, bool regular_only, BYTE charset,
                 FONTENUMPROCW callback, LPARAM data) {
  int answer = 1;
  UINT32 faces = regular_only ? 1 : family->GetFontCount();
  for (UINT32 f = 0; f < faces; ++f) {
    com::ref<IDWriteFont> font;
    HRESULT hr = regular_only ? family->GetFirstMatchingFont(DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STRETCH_NORMAL,
                                                             DWRITE_FONT_STYLE_NORMAL, font.out())
                              : family->GetFont(f, font.out());
    if (FAILED(hr) || !font) continue;
    face_report r = report_of(name, font.get(), charset);
    answer = callback(&r.logfont, &r.metrics, TRUETYPE_FONTTYPE, data);
    if (answer == 0) return 0;
  }
  return answer;
}

}  // namespace

int EnumFontFamiliesExW(HDC, LPLOGFONTW logfont, FONTENUMPROCW callback, LPARAM data, DWORD) {
  if (!logfont || !callback) return 0;
  std::u16string wanted(logfont->lfFaceName, std::char_traits<char16_t>::length(logfont->lfFaceName));
  BYTE charset = logfont->lfCharSet == DEFAULT_CHARSET ? 0 : logfont->lfCharSet;
  auto collection = com::ref<IDWriteFontCollection>::adopt(winapi::dwrite::system_collection());
  if (!collection) return 0;
  if (wanted.empty()) {
    int answer = 0;
    for (UINT32 i = 0; i < collection->GetFontFamilyCount(); ++i) {
      com::ref<IDWriteFontFamily> family;
      if (FAILED(collection->GetFontFamily(i, family.out()))) continue;
      answer = report_faces(family.get(), winapi::gdi::family_name(family.get()), true, charset, callback, data);
      if (answer == 0) return 0;
    }
    return answer;
  }
  // The family of that name, or the one the system stands in for it with (Arial's metric
  // twin), as a font made by the name would take.
  UINT32 index = 0;
  BOOL exists = FALSE;
  com::ref<IDWriteFontFamily> family;
  if (FAILED(collection->FindFamilyName(wanted.c_str(), &index, &exists)) || !exists ||
      FAILED(collection->GetFontFamily(index, family.out())) || !family)
    return 0;
  std::u16string name = winapi::gdi::family_name(family.get());
  return report_faces(family.get(), winapi::dwrite::same_name(name, wanted) ? name : wanted, false, charset, callback,
                      data);
}
