// The GDI+ back end's font: the CSS key realized as a GDI font, a GDI+ font made from the
// same logical font (so that both draw and measure with one face), pixel metrics read through
// GDI+'s design metrics, and the UTF-16 characters the face covers. The pool makes, shares and
// realizes fonts.
#pragma once

#include <windows.h>

#include <gdiplus.h>

#include <cstdint>

#include "gool/font.h"
#include "platform/windows/gdi/gdiplus_object.h"
#include "tool/containers/array.h"

namespace gdi {

using font_object = gdiplus_object<GpFont, GdipDeleteFont>;

class font : public gool::font {
public:
  // A key's copy: its five key fields, no metrics, unrealized.
  explicit font(const gool::font& key)
      : gool::font(key.family.to_slice(), key.size, key.weight, key.italic != 0, key.design_metrics) {}
  font(const font& key) : font(static_cast<const gool::font&>(key)) {}
  ~font() override;

  // Code points above U+FFFF are never covered: the ranges hold UTF-16 units.
  bool has_glyph(char32_t ch) const override;
  // The glyph of one UTF-16 unit; 0 for a unit the face lacks or a font never realized.
  uint16_t glyph_index(char32_t ch) override;
  bool glyph_advance(uint16_t glyph, float at_size, float& width, float& height) override;

  bool realized() const { return hfont_ && gdiplus_font_; }
  // Realizes the key with the installed family name it resolved to: true when it has a GDI+
  // font.
  bool realize(tool::wchars family_name);
  // Back to the unrealized state; the GDI font is deleted.
  void unrealize();

  HFONT hfont() const { return hfont_; }
  GpFont* gdiplus_font() const { return gdiplus_font_ ? gdiplus_font_->get() : nullptr; }
  float scale() const { return scale_; }

  struct range {
    uint16_t first, count;
  };
  tool::slice<range> ranges() const { return ranges_.to_slice(); }

private:
  // Runs the query on a memory device context with the GDI font (or the given one) selected;
  // false when there is no GDI font or the query fails.
  template <class Query>
  bool with_selected_font(Query query, HFONT selected = nullptr) const;

  // Steps of realizing, with the font selected into the memory device context.
  void make_gdiplus_font(HDC dc);
  void read_metrics();
  void read_ranges(HDC dc);

  HFONT hfont_ = nullptr;
  tool::handle<font_object> gdiplus_font_;
  float scale_ = 1.0f;
  tool::array<range> ranges_;
};

}  // namespace gdi
