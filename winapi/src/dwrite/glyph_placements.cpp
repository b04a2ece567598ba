// Placements from HarfBuzz positions. Offsets follow DirectWrite: along the advance (so a
// right-to-left glyph moved left has a positive advance offset) and towards the ascender.
// Sideways glyphs advance by their vertical advance; their offsets are GPOS's own moves, the
// shift to the vertical origin taken back out.
#include "dwrite/glyph_placements.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace winapi::dwrite {

void find_positions(const shaping_request& r, const UINT16* glyphs, UINT32 count, analysis_buffers& b) {
  hb_buffer_t* shaped = shape_run(r, b);
  unsigned shaped_count = 0;
  const hb_glyph_info_t* info = shaped ? hb_buffer_get_glyph_infos(shaped, &shaped_count) : nullptr;
  bool same = shaped && shaped_count == count;
  for (UINT32 g = 0; same && g < count; ++g) same = info[g].codepoint == glyphs[g];
  b.positions.resize(count);
  if (same) {
    std::memcpy(b.positions.data(), hb_buffer_get_glyph_positions(shaped, &shaped_count),
                sizeof(hb_glyph_position_t) * count);
    return;
  }
  hb_font_t* font = r.face->shaping_font();
  for (UINT32 g = 0; g < count; ++g) {
    hb_glyph_position_t& p = b.positions[g];
    p = {};
    if (!font) continue;
    if (r.sideways) p.y_advance = hb_font_get_glyph_v_advance(font, glyphs[g]);
    else p.x_advance = hb_font_get_glyph_h_advance(font, glyphs[g]);
  }
}

void write_placements(const shaping_request& r, const UINT16* glyphs, UINT32 count, const placement_scale& scale,
                      const hb_glyph_position_t* positions, analysis_buffers& b, FLOAT* advances,
                      DWRITE_GLYPH_OFFSET* offsets) {
  if (r.analysis.shapes & DWRITE_SCRIPT_SHAPES_NO_VISUAL) {
    std::fill_n(advances, count, 0.0f);
    std::fill_n(offsets, count, DWRITE_GLYPH_OFFSET{0, 0});
    return;
  }
  double units = r.face->units_per_em();
  bool gdi = scale.pixels_per_em > 0;
  if (!gdi && !r.sideways) {
    // Natural horizontal placements, the most asked for: each value scaled as below, without
    // the other cases' tests at every glyph.
    const double em = scale.em_size, along = r.right_to_left ? -1.0 : 1.0;
    for (UINT32 g = 0; g < count; ++g) {
      const hb_glyph_position_t& p = positions[g];
      advances[g] = float(double(p.x_advance) * em / units);
      offsets[g] = {float(along * double(p.x_offset) * em / units), float(double(p.y_offset) * em / units)};
    }
    return;
  }
  hb_font_t* font = r.face->shaping_font();
  // Design units to the placement's units: DIPs, or whole pixels given back in DIPs.
  double to_pixels = gdi ? scale.pixels_per_em / units : 0;
  double from_pixels = gdi ? scale.em_size / scale.pixels_per_em : 0;
  auto place = [&](double design) {
    return float(gdi ? std::round(design * to_pixels) * from_pixels : design * scale.em_size / units);
  };
  bool hinted = gdi && !scale.gdi_natural && !r.sideways;
  std::vector<uint32_t>& pixels = b.words;
  if (hinted) {
    pixels.resize(count);
    r.face->hinted_advances(glyphs, count, scale.pixels_per_em, reinterpret_cast<int32_t*>(pixels.data()));
  }
  for (UINT32 g = 0; g < count; ++g) {
    const hb_glyph_position_t& p = positions[g];
    double advance, along, across;
    if (r.sideways) {
      hb_position_t vx = 0, vy = 0;
      if (font) hb_font_get_glyph_v_origin(font, glyphs[g], &vx, &vy);
      advance = -double(p.y_advance);
      along = -double(p.y_offset + vy);
      across = -double(p.x_offset + vx);
    } else {
      advance = p.x_advance;
      along = r.right_to_left ? -double(p.x_offset) : double(p.x_offset);
      across = p.y_offset;
    }
    if (hinted && advance != 0) {
      // The hinted advance, moved as far as shaping moved it from the glyph's own (kerning).
      double own = font ? hb_font_get_glyph_h_advance(font, glyphs[g]) : advance;
      advances[g] = float((int32_t(pixels[g]) + std::round((advance - own) * to_pixels)) * from_pixels);
    } else {
      advances[g] = place(advance);
    }
    offsets[g] = {place(along), place(across)};
  }
}

}  // namespace winapi::dwrite
