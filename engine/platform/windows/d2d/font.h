// The Direct2D back end's font: the CSS key bound to a DirectWrite font, answering glyph and
// metric questions from it. The application makes, pools and realizes fonts.
#pragma once

#include <dwrite.h>

#include "gool/font.h"
#include "tool/os/com_asset.h"

namespace d2d {

class font : public gool::font {
public:
  using gool::font::font;

  bool has_glyph(char32_t ch) const override;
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

  com::asset<IDWriteFont> dwrite_font_;
  com::asset<IDWriteFontFace> face_;
};

}  // namespace d2d
