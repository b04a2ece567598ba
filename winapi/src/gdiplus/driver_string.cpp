// GdipDrawDriverString: glyph indices at their own baseline positions, drawn through cairo with
// the layer's face of the font's resolved GDI font, so that GDI+ shows the glyphs DirectWrite
// and GDI measure; glyphs of a colour-bitmap face are the shapes of their images, as Direct2D
// draws a plain run of them.
#include <cmath>
#include <vector>

#include "d2d/canvas/strike_glyphs.h"
#include "dwrite/font_face.h"
#include "gdiplus/font_object.h"
#include "gdiplus/objects.h"

using namespace Gdiplus;

namespace {

bool identity(const GpMatrix* m) {
  if (!m) return true;
  const winapi::d2d::affine& a = m->m;
  return a.a == 1 && a.b == 0 && a.c == 0 && a.d == 1 && a.e == 0 && a.f == 0;
}

}  // namespace

GpStatus WINGDIPAPI GdipDrawDriverString(GpGraphics* graphics, const UINT16* text, INT length, const GpFont* font,
                                         const GpBrush* brush, const GpPointF* positions, INT flags,
                                         const GpMatrix* matrix) {
  if (!graphics || !text || !font || !brush || !positions || length < 0) return InvalidParameter;
  if (flags != 0 || !identity(matrix)) return NotImplemented;
  if (length == 0) return Ok;
  winapi::dwrite::font_face* face = font->font ? font->font->layer_face() : nullptr;
  cairo_font_face_t* cairo_face = face ? face->cairo_face() : nullptr;
  if (!cairo_face) return GenericError;
  winapi::d2d::affine m = graphics->to_pixels();
  // A face of colour bitmaps has no outlines: the shapes of its images take the brush.
  bool strikes = face->has_color_bitmaps();
  std::vector<cairo_glyph_t> glyphs;
  glyphs.reserve(size_t(length));
  for (INT i = 0; i < length; ++i) {
    winapi::d2d::point at = m.apply({positions[i].X, positions[i].Y});
    // Coordinates cairo cannot hold are not drawn.
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || std::fabs(at.x) > 1e7 || std::fabs(at.y) > 1e7) continue;
    glyphs.push_back(strikes ? cairo_glyph_t{text[i], positions[i].X, positions[i].Y} : cairo_glyph_t{text[i], at.x, at.y});
  }
  double em = font->size;
  if (glyphs.empty() || !(em > 0) || em > 1e5) return Ok;
  cairo_t* cr = graphics->cr;
  cairo_save(cr);
  winapi::gdiplus::set_source(cr, *brush, *graphics);
  if (strikes) {
    cairo_matrix_t device;
    cairo_matrix_init(&device, m.a, m.b, m.c, m.d, m.e, m.f);
    winapi::d2d::paint_strike_images(cr, device, glyphs.data(), glyphs.size(), *face, em, true);
    cairo_restore(cr);
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS ? Ok : GenericError;
  }
  cairo_set_font_face(cr, cairo_face);
  cairo_matrix_t scale;
  cairo_matrix_init(&scale, m.a * em, m.b * em, m.c * em, m.d * em, 0, 0);
  cairo_set_font_matrix(cr, &scale);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
  cairo_restore(cr);
  return cairo_status(cr) == CAIRO_STATUS_SUCCESS ? Ok : GenericError;
}
