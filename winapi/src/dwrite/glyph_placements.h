// Glyph placements: advances and offsets of shaped glyphs at an em size, from their positions
// in design units; GDI-compatible ones hinted and rounded to whole pixels.
#pragma once

#include "dwrite/glyph_shaping.h"

namespace winapi::dwrite {

// The positions of the glyphs in design units, into buffers.positions: those of a new shaping
// of the run when it gives the same glyphs, else the glyphs' own advances.
void find_positions(const shaping_request& request, const UINT16* glyphs, UINT32 count, analysis_buffers& buffers);

struct placement_scale {
  FLOAT em_size = 0;
  double pixels_per_em = 0;  // GDI-compatible: the pixel size; 0 for natural placements
  bool gdi_natural = false;  // advances rounded from the unhinted ones
};

// The placements of the glyphs from their positions.
void write_placements(const shaping_request& request, const UINT16* glyphs, UINT32 count, const placement_scale& scale,
                      const hb_glyph_position_t* positions, analysis_buffers& buffers, FLOAT* advances,
                      DWRITE_GLYPH_OFFSET* offsets);

}  // namespace winapi::dwrite
