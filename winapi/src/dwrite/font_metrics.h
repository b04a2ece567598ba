// Font-wide metrics read from a face's tables, as DirectWrite documents them.
#pragma once

#include "dwrite.h"
#include "dwrite/freetype.h"

namespace winapi::dwrite {

// Ascent and descent: the OS/2 typographic values when its USE_TYPO_METRICS bit is set,
// else its Windows values, with the line gap whatever the horizontal header adds beyond
// them (never negative); without OS/2, the horizontal header's. Cap and x height: OS/2
// version 2 and later, else the top of "H" and "x". Underline: the post table; strikeout:
// OS/2 (without it: half the x height, the underline's thickness). The face must be
// usable_face.
DWRITE_FONT_METRICS read_font_metrics(FT_Face face);

// The pixels per em of GDI-compatible measuring: the em size in DIPs times the pixels per DIP,
// scaled by the transform's vertical factor; 0 when that is not a usable size.
double pixels_per_em(FLOAT em_size, FLOAT pixels_per_dip, const DWRITE_MATRIX* transform);

}  // namespace winapi::dwrite
