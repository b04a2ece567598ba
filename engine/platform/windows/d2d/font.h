// The Direct2D back end's font: the CSS key bound to a DirectWrite font, answering glyph and
// metric questions from it. The application makes, pools and realizes fonts.
#pragma once

#include <dwrite.h>

#include <atomic>
#include <cstdint>

#include "gool/font.h"
#include "tool/os/com_asset.h"

namespace d2d {

class font : public gool::font {
public:
  using gool::font::font;

  bool has_glyph(char32_t ch) const override;
  // The same answer, read inline for the Latin-1 characters asked before: itemizing asks it
  // of every character of every paragraph.
  bool has_glyph_known(char32_t ch) const {
    if (ch <= 0x20) return true;
    if (ch < 0x100) {
      const uint64_t bit = uint64_t(1) << (ch & 63);
      if (glyph_known_[ch >> 6].load(std::memory_order_acquire) & bit)
        return (glyph_present_[ch >> 6].load(std::memory_order_relaxed) & bit) != 0;
    }
    return has_glyph(ch);
  }
  // The first unit of text[i, end) that is not a Latin-1 character known to have a glyph:
  // the masks are read once for the whole stretch.
  uint32_t skip_known_glyphs(const char16_t* text, uint32_t i, uint32_t end) const {
    uint64_t present[4];
    for (int w = 0; w < 4; ++w)
      present[w] = glyph_known_[w].load(std::memory_order_acquire) & glyph_present_[w].load(std::memory_order_relaxed);
    present[0] |= (uint64_t(1) << 33) - 1;  // U+0000..U+0020 count as present
    for (; i < end; ++i) {
      const char16_t c = text[i];
      if (c >= 0x100 || !(present[c >> 6] & (uint64_t(1) << (c & 63)))) break;
    }
    return i;
  }
  uint16_t glyph_index(char32_t ch) override;
  bool glyph_advance(uint16_t glyph, float size, float& width, float& height) override;
  void metrics(int& out_ascent, int& out_descent, int& out_x_height, float size) override;

  // Binds the DirectWrite font (replacing an older one) and computes the pixel metrics.
  void bind_dwrite_font(IDWriteFont* dwrite_font);
  // Back to the unrealized state: no DirectWrite font, no face.
  void unbind();

  IDWriteFont* dwrite_font() const { return dwrite_font_.ptr(); }
  // Made from the DirectWrite font on first use; null without one.
  IDWriteFontFace* face();

private:
  // Pixels per design unit at a size; 0 for a font that declares no units per em.
  static float unit_scale(const DWRITE_FONT_METRICS& m, float size) {
    return m.designUnitsPerEm ? size / float(m.designUnitsPerEm) : 0.0f;
  }

  // Drops what has_glyph learnt of the Latin-1 characters.
  void forget_glyphs();

  com::asset<IDWriteFont> dwrite_font_;
  com::asset<IDWriteFontFace> face_;
  // Answers for U+0000..U+00FF, asked of every character of every paragraph: a bit of known
  // is set once the same bit of present holds the answer. Atomic, as pooled fonts are shared.
  mutable std::atomic<uint64_t> glyph_known_[4] = {}, glyph_present_[4] = {};
};

}  // namespace d2d
