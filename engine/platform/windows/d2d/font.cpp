// Glyph presence, indices, advances (design or GDI-compatible) and pixel metrics of a
// DirectWrite-bound font.
#include "platform/windows/d2d/font.h"

#include <cmath>

#include "gool/resolution_provider.h"

namespace d2d {

namespace {

// A pixel metric rounded as asked; 0 for what no integer holds (a size that is not finite).
int font_pixels(float v) { return std::isfinite(v) && std::fabs(v) < 1e9f ? int(v) : 0; }

}  // namespace

// Answers from the Latin-1 masks when the character was asked before, otherwise asks DirectWrite
// and remembers the result. Control characters and the space up to U+0020 count as present without
// a lookup.
bool font::has_glyph(char32_t ch) const {
  if (ch <= 0x20) return true;
  const bool latin1 = ch < 0x100;
  // Four words of 64 bits cover U+0000 to U+00FF: U+00E9 is 233, so word 3, bit 41.
  const uint64_t bit = uint64_t(1) << (ch & 63);
  if (latin1 && (glyph_known_[ch >> 6].load(std::memory_order_acquire) & bit))
    return (glyph_present_[ch >> 6].load(std::memory_order_relaxed) & bit) != 0;
  BOOL exists = FALSE;
  bool present = dwrite_font_ && SUCCEEDED(dwrite_font_->HasCharacter(UINT32(ch), &exists)) && exists;
  if (latin1 && dwrite_font_) {
    // The answer is stored before the known bit is released, so a thread that sees the known bit
    // also sees the answer. Reversed, it could read a present glyph as missing. Without a
    // DirectWrite font nothing is remembered.
    if (present) glyph_present_[ch >> 6].fetch_or(bit, std::memory_order_relaxed);
    glyph_known_[ch >> 6].fetch_or(bit, std::memory_order_release);
  }
  return present;
}

void font::forget_glyphs() {
  for (int i = 0; i < 4; ++i) {
    glyph_known_[i].store(0, std::memory_order_relaxed);
    glyph_present_[i].store(0, std::memory_order_relaxed);
  }
}

IDWriteFontFace* font::face() {
  // A failed creation leaves face_ null, so the next call tries again.
  if (!face_ && dwrite_font_) dwrite_font_->CreateFontFace(face_.target());
  return face_.ptr();
}

uint16_t font::glyph_index(char32_t ch) {
  IDWriteFontFace* f = face();
  UINT32 code = UINT32(ch);
  UINT16 glyph = 0;
  if (!f || FAILED(f->GetGlyphIndices(&code, 1, &glyph))) return 0;
  return glyph;
}

bool font::glyph_advance(uint16_t glyph, float at_size, float& width, float& height) {
  IDWriteFontFace* f = face();
  if (!f) return false;
  DWRITE_FONT_METRICS fm{};
  // A face exists only while dwrite_font_ is set, as binding and unbinding drop both together, so
  // no null check is needed here.
  dwrite_font_->GetMetrics(&fm);
  DWRITE_GLYPH_METRICS gm{};
  HRESULT hr = E_FAIL;
  if (design_metrics) {
    hr = f->GetDesignGlyphMetrics(&glyph, 1, &gm, FALSE);
  } else {
    // Pixels per DIP: 144 dots per inch gives 1.5.
    float pixels_per_dip = float(gool::default_resolution_provider().get_resolution().y) / 96.0f;
    hr = f->GetGdiCompatibleGlyphMetrics(size, pixels_per_dip, nullptr, FALSE, &glyph, 1, &gm, FALSE);
  }
  if (FAILED(hr)) return false;
  // Both kinds of metrics come in design units: an advance of 1024 in an em of 2048 is 8 pixels at
  // size 16.
  float scale = unit_scale(fm, at_size);
  width = float(gm.advanceWidth) * scale;
  height = float(gm.advanceHeight) * scale;
  return true;
}

void font::metrics(int& out_ascent, int& out_descent, int& out_x_height, float at_size) {
  // DirectWrite is asked here only when a bound font has an ascent of 0; otherwise the base class
  // answers.
  if (ascent != 0 || !dwrite_font_) {
    gool::font::metrics(out_ascent, out_descent, out_x_height, at_size);
    return;
  }
  DWRITE_FONT_METRICS fm{};
  dwrite_font_->GetMetrics(&fm);
  float scale = unit_scale(fm, at_size != 0 ? at_size : size);
  out_ascent = font_pixels(float(fm.ascent) * scale + 0.5f);
  out_descent = font_pixels(float(fm.descent) * scale + 0.5f);
  out_x_height = font_pixels(float(fm.xHeight) * scale + 0.5f);
}

// The font must not be null. The old face and the glyph masks belong to the previous font, so they
// are dropped before anything is computed from the new one.
void font::bind_dwrite_font(IDWriteFont* dwrite_font) {
  dwrite_font->AddRef();
  dwrite_font_ = com::asset<IDWriteFont>::adopt(dwrite_font);
  face_.release();
  forget_glyphs();
  DWRITE_FONT_METRICS fm{};
  dwrite_font_->GetMetrics(&fm);
  float scale = unit_scale(fm, size);
  x_height = font_pixels(float(fm.xHeight) * scale + 0.5f);
  ascent = font_pixels(float(fm.ascent) * scale);
  // Rounding the total and subtracting the ascent keeps the line height true: 14.6 and 4.1 pixels
  // give an ascent of 14 and a descent of 19 - 14 = 5.
  descent = font_pixels(float(fm.ascent + fm.descent) * scale + 0.5f) - ascent;
  cap_height = float(fm.capHeight) * scale;
  face();
}

void font::unbind() {
  forget_glyphs();
  face_.release();
  dwrite_font_.release();
}

}  // namespace d2d
