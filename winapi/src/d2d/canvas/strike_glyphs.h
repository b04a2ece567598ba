// Glyphs of a colour-bitmap face painted from their strike images, scaled to the em: in their
// own colours, or as shapes that take cairo's current source.
#pragma once

#include <cairo.h>

#include "dwrite/font_face.h"

namespace winapi::d2d {

// Each glyph stands on its baseline point, in the user space that `device` maps to the
// device; `shapes` masks the current source with the images instead of painting them.
void paint_strike_images(cairo_t* cr, const cairo_matrix_t& device, const cairo_glyph_t* glyphs, size_t count,
                         dwrite::font_face& face, double em, bool shapes);

}  // namespace winapi::d2d
