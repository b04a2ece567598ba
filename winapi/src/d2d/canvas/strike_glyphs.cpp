/*
 * Fetches each glyph's bitmap, wraps its pixels in a temporary cairo surface and paints or masks
 * it at the glyph's position; glyphs without a bitmap are skipped.
 */
#include "d2d/canvas/strike_glyphs.h"

namespace winapi::d2d {

void paint_strike_images(cairo_t* cr, const cairo_matrix_t& device, const cairo_glyph_t* glyphs, size_t count,
                         dwrite::font_face& face, double em, bool shapes) {
  dwrite::font_face::color_bitmap image;
  for (size_t i = 0; i < count; ++i) {
    const cairo_glyph_t& g = glyphs[i];
    if (!face.glyph_bitmap(UINT16(g.index), image)) continue;
    // The surface borrows the pixels of `image`, which the next glyph reuses, so it must be gone
    // by then.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.pixels.data()),
                                                                   CAIRO_FORMAT_ARGB32, image.width, image.height,
                                                                   image.width * 4);
    // An em of 24 with a 96-pixel strike gives 0.25.
    double scale = em / image.pixels_per_em;
    cairo_save(cr);
    cairo_set_matrix(cr, &device);
    cairo_translate(cr, g.x, g.y);
    cairo_scale(cr, scale, scale);
    if (shapes) {
      cairo_mask_surface(cr, surface, image.left, -image.top);
    } else {
      cairo_set_source_surface(cr, surface, image.left, -image.top);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
      cairo_rectangle(cr, image.left, -image.top, image.width, image.height);
      cairo_fill(cr);
    }
    // Also drops the source set above, and with it that reference to the surface.
    cairo_restore(cr);
    cairo_surface_destroy(surface);
  }
}

}  // namespace winapi::d2d
