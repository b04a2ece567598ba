// Realizing a GDI+ back-end font: the GDI font of the key, the GDI+ font of the same logical
// font, the metrics of the face in the key's style and the characters it covers.
#include "platform/windows/gdi/font.h"

#include <usp10.h>

#include <algorithm>
#include <cmath>

namespace gdi {

namespace {

// -(size + 0.5) truncated: a character height in pixels, held within what a LONG carries.
LONG character_height(float size) {
  if (!std::isfinite(size)) return 0;
  return -LONG(std::clamp(double(size) + 0.5, 0.0, 1e6));
}

LOGFONTW logical_font_of(const gool::font& key, tool::wchars family_name) {
  LOGFONTW lf{};
  lf.lfHeight = character_height(key.size);
  lf.lfWeight = key.weight;
  lf.lfItalic = key.italic ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = CLEARTYPE_QUALITY;
  size_t length = std::min<size_t>(family_name.length, LF_FACESIZE - 1);
  std::copy_n(family_name.start, length, lf.lfFaceName);
  return lf;
}

// Metrics in pixels from design units: 0 for what no integer holds.
int pixel_metric(double v) { return std::isfinite(v) && std::fabs(v) < 1e9 ? int(v) : 0; }

constexpr uint16_t unread_first = 0x20;
constexpr uint16_t unread_count = 94;

}  // namespace

font::~font() { unrealize(); }

bool font::has_glyph(char32_t ch) const {
  if (ch > 0xFFFF) return false;
  auto it = std::lower_bound(ranges_.begin(), ranges_.end(), ch,
                             [](const range& r, char32_t c) { return uint32_t(r.first) + r.count <= c; });
  return it != ranges_.end() && ch >= it->first && ch < uint32_t(it->first) + it->count;
}

template <class Query>
bool font::with_selected_font(Query query, HFONT selected) const {
  if (!selected) selected = hfont_;
  if (!selected) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return false;
  HGDIOBJ previous = SelectObject(dc, selected);
  bool answered = query(dc);
  SelectObject(dc, previous);
  DeleteDC(dc);
  return answered;
}

uint16_t font::glyph_index(char32_t ch) {
  WORD glyph = 0;
  if (ch > 0xFFFF) return 0;
  bool found = with_selected_font([&](HDC dc) {
    WCHAR unit = WCHAR(ch);
    return GetGlyphIndicesW(dc, &unit, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR && glyph != 0xFFFF;
  });
  return found ? glyph : 0;
}

// The advance Uniscribe gives the glyph, scaled from the font's size to the one asked for;
// without it the ch unit would be 0 on this back end. A lone glyph is placed at its whole-pixel
// advance, while runs add up the fractions, so it is measured on the face `fine_scale` times as
// large: a terminal's columns of ch must cover the run of their cells.
bool font::glyph_advance(uint16_t glyph, float at_size, float& width, float& height) {
  constexpr LONG fine_scale = 64;
  LOGFONTW lf{};
  if (!hfont_ || GetObjectW(hfont_, sizeof lf, &lf) != int(sizeof lf)) return false;
  lf.lfHeight *= fine_scale;
  HFONT fine = CreateFontIndirectW(&lf);
  if (!fine) return false;
  int advance = 0;
  bool placed = with_selected_font(
      [&](HDC dc) {
        SCRIPT_CACHE cache = nullptr;
        SCRIPT_ANALYSIS analysis{};
        SCRIPT_VISATTR attributes{};
        WORD unit = glyph;
        bool ok = SUCCEEDED(ScriptPlace(dc, &cache, &unit, 1, &attributes, &analysis, &advance, nullptr, nullptr));
        ScriptFreeCache(&cache);
        return ok;
      },
      fine);
  DeleteObject(fine);
  if (!placed) return false;
  float own = float(advance) / float(fine_scale);
  width = size > 0 && at_size > 0 ? own * (at_size / size) : own;
  height = 0;
  return true;
}

bool font::realize(tool::wchars family_name) {
  unrealize();
  LOGFONTW lf = logical_font_of(*this, family_name);
  hfont_ = CreateFontIndirectW(&lf);
  if (!hfont_) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, hfont_);
  make_gdiplus_font(dc);
  read_metrics();
  read_ranges(dc);
  SelectObject(dc, previous);
  DeleteDC(dc);
  return gdiplus_font_ != nullptr;
}

void font::make_gdiplus_font(HDC dc) {
  tool::handle<font_object> made(new font_object);
  LOGFONTW lf{};
  bool made_ok = GetObjectW(hfont_, sizeof lf, &lf) == int(sizeof lf)
                     ? made->check(GdipCreateFontFromLogfontW(dc, &lf, made->slot()))
                     : made->check(GdipCreateFontFromDC(dc, made->slot()));
  if (made_ok) gdiplus_font_ = made;
}

void font::read_metrics() {
  GpFontFamily* family = nullptr;
  if (!gdiplus_font_ || GdipGetFamily(gdiplus_font_->get(), &family) != Gdiplus::Ok) return;
  INT style = (weight > 400 ? Gdiplus::FontStyleBold : 0) | (italic ? Gdiplus::FontStyleItalic : 0);
  UINT16 em = 0, cell_ascent = 0, spacing = 0;
  REAL em_pixels = 0;
  GdipGetFontSize(gdiplus_font_->get(), &em_pixels);
  if (GdipGetEmHeight(family, style, &em) == Gdiplus::Ok && em) {
    scale_ = em_pixels / float(em);
    GdipGetCellAscent(family, style, &cell_ascent);
    GdipGetLineSpacing(family, style, &spacing);
    int line_height = pixel_metric(std::ceil(double(spacing) * scale_));
    ascent = pixel_metric(std::floor(double(cell_ascent) * scale_));
    descent = line_height - ascent;
    x_height = line_height / 2;
  }
  GdipDeleteFontFamily(family);
}

// A face whose ranges cannot be read covers U+0020 to U+007D, leaving the rest to fallback.
void font::read_ranges(HDC dc) {
  ranges_.clear();
  DWORD size = GetFontUnicodeRanges(dc, nullptr);
  tool::array<uint8_t> buffer;
  if (size < sizeof(GLYPHSET) || !buffer.resize(size) ||
      GetFontUnicodeRanges(dc, reinterpret_cast<GLYPHSET*>(buffer.data())) != size) {
    ranges_.push(range{unread_first, unread_count});
    return;
  }
  const auto* set = reinterpret_cast<const GLYPHSET*>(buffer.data());
  for (DWORD i = 0; i < set->cRanges; ++i) ranges_.push(range{set->ranges[i].wcLow, set->ranges[i].cGlyphs});
  std::sort(ranges_.begin(), ranges_.end(), [](const range& a, const range& b) { return a.first < b.first; });
}

void font::unrealize() {
  gdiplus_font_ = nullptr;
  if (hfont_) DeleteObject(hfont_);
  hfont_ = nullptr;
  scale_ = 1.0f;
}

}  // namespace gdi
