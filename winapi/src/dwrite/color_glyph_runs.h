// The translation of a glyph run into the runs of its colour glyphs, each at its own origin.
#pragma once

#include "dwrite_3.h"

namespace winapi::dwrite {

// The runs of a glyph run's glyphs in order: a colour-table glyph as one run per layer in its
// palette colour (index 0xFFFF: the text's), strike glyphs as bitmap runs, the others as plain
// runs in the text's colour. DWRITE_E_NOCOLOR when no glyph has colour in the formats asked for.
HRESULT translate_color_glyph_run(D2D1_POINT_2F origin, const DWRITE_GLYPH_RUN& run,
                                  const DWRITE_GLYPH_RUN_DESCRIPTION* description, DWRITE_GLYPH_IMAGE_FORMATS formats,
                                  DWRITE_MEASURING_MODE mode, UINT32 palette, IDWriteColorGlyphRunEnumerator1** out);

}  // namespace winapi::dwrite
