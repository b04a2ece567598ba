// Glyph-run drawing: one shaped run of a paragraph's text flow handed to Direct2D with its
// measuring mode, the style's text shadows drawn first as halos at their offsets. With the
// colour-glyph factory the run is drawn as the colour runs it translates into.
#include <algorithm>
#include <cmath>

#include "html/css/pixels.h"
#include "html/layout/text_flow.h"
#include "html/style/style.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/font.h"
#include "platform/windows/d2d/graphics.h"
#include "platform/windows/d2d/window.h"

namespace d2d {

namespace {

// Draws a shaped text run on a Direct2D surface. window::draw_text_run passes it to the
// application, which checks the surface, describes the run's glyphs as a DWRITE_GLYPH_RUN, draws
// the shadows and then the text over them. application_plus adds a step: it asks DirectWrite to
// split the run into colour runs and draws each by its image format, going back to the plain path
// when the surface has no ID2D1DeviceContext4. The glyph description borrows the flow's arrays and
// the font's face, so it is good only while both live.
static_assert(sizeof(html::tflow::glyph_offset) == sizeof(DWRITE_GLYPH_OFFSET));

// GDI-classic measuring when the style sets a rendering mode other than 0.
DWRITE_MEASURING_MODE glyph_run_measuring_mode(const html::style* s) {
  if (!s) return DWRITE_MEASURING_MODE_NATURAL;
  int32_t mode = s->font_rendering_mode;
  // The two markers are not modes, so they must be ruled out before the value is compared with 0.
  bool set = mode != html::style_marker::not_set && mode != html::style_marker::inherit;
  return set && mode != 0 ? DWRITE_MEASURING_MODE_GDI_CLASSIC : DWRITE_MEASURING_MODE_NATURAL;
}

// The run's glyphs as Direct2D takes them; false when the run lies outside the flow's arrays
// or has no face to draw with.
bool glyph_run_of(const html::tflow::text_flow& flow, const html::tflow::text_run& run, DWRITE_GLYPH_RUN& out) {
  // A count of zero or less is refused before the conversion to size_t, where a negative one would
  // become huge.
  if (!run.font || run.glyph_count <= 0) return false;
  size_t first = run.first_glyph, count = size_t(run.glyph_count);
  // Direct2D gets bare pointers and a count, so the run's range must fit all three arrays; it
  // cannot check them itself.
  if (first + count > flow.glyph_data.length() || first + count > flow.advances.length() ||
      first + count > flow.glyph_offsets.length())
    return false;
  IDWriteFontFace* face = static_cast<font*>(run.font.ptr())->face();
  if (!face) return false;
  // No reference is added: the font keeps the face alive.
  out.fontFace = face;
  out.fontEmSize = run.font->size;
  out.glyphCount = UINT32(count);
  out.glyphIndices = flow.glyph_data.begin() + first;
  out.glyphAdvances = flow.advances.begin() + first;
  // The cast relies on the flow's offsets being laid out as DirectWrite's; the assertion at the
  // top checks the size only, so the order of the fields must be kept by hand.
  out.glyphOffsets = reinterpret_cast<const DWRITE_GLYPH_OFFSET*>(flow.glyph_offsets.begin() + first);
  out.isSideways = run.is_sideways() ? TRUE : FALSE;
  out.bidiLevel = run.level();
  return true;
}

// A shadow length in pixels along the axis for the run's element; 0 when it is no number.
float glyph_run_shadow_pixels(html::view* v, html::element* e, const html::length& l, bool horizontal) {
  html::pixels p(v, e);
  p.value = l;
  float px = horizontal ? p.width() : p.height();
  return std::isfinite(px) ? px : 0.0f;
}

// Walks the style's linked list of shadows and draws the same glyphs once for each, moved by that
// shadow's offsets. A shadow without a colour of its own takes the text's colour.
void draw_text_shadows(html::view* v, graphics& g, const DWRITE_GLYPH_RUN& glyphs, DWRITE_MEASURING_MODE mode,
                       const html::tflow::text_run& run, gool::pointf origin, gool::argb color, const html::style& s) {
  html::element* e = run.element();
  for (const html::shadow_def* shadow = s.text_shadow.ptr(); shadow; shadow = shadow->next.ptr()) {
    gool::argb shade = html::color_is_set(shadow->color) ? gool::resolve_color(shadow->color) : color;
    float dx = glyph_run_shadow_pixels(v, e, shadow->offset_x, true);
    float dy = glyph_run_shadow_pixels(v, e, shadow->offset_y, false);
    // Blur has no axis, so its length is resolved along the horizontal one.
    float blur = glyph_run_shadow_pixels(v, e, shadow->blur, true);
    g.draw_glyph_run_with_halo(glyphs, mode, {origin.x + dx, origin.y + dy}, shade, blur);
  }
}

// The surface a run draws on; null when it is not a Direct2D surface with a target.
graphics* glyph_run_surface(gool::graphics* g) {
  // The type check is what makes the cast below valid: a surface of another back end gives null
  // here.
  if (!g || !g->get_application() || !g->get_application()->is_of_type(application::type_id())) return nullptr;
  auto& surface = static_cast<graphics&>(*g);
  return surface.target() ? &surface : nullptr;
}

// Packs the floats as alpha, red, green, blue from the top byte down. Channels are clamped first
// so none spills into its neighbour: (1, 0.5, 0, 1) gives 0xFFFF8000, as 127.5 rounds to 128.
gool::argb glyph_run_color(const DWRITE_COLOR_F& c) {
  auto channel = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return channel(c.a) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

// One run of the translation at its own origin.
void draw_color_run(graphics& surface, ID2D1DeviceContext4& context, const DWRITE_COLOR_GLYPH_RUN1& r,
                    const DWRITE_GLYPH_RUN& whole, gool::pointf origin, DWRITE_MEASURING_MODE mode, gool::argb color) {
  // DirectWrite's palette index for "no palette entry": that layer is drawn in the text's own
  // colour.
  constexpr UINT16 text_color_index = 0xFFFF;
  gool::pointf at{r.baselineOriginX, r.baselineOriginY};
  switch (r.glyphImageFormat) {
    // Outline formats are ordinary glyphs in a single colour, so they take the same path as plain
    // text.
    case DWRITE_GLYPH_IMAGE_FORMATS_TRUETYPE:
    case DWRITE_GLYPH_IMAGE_FORMATS_CFF:
    case DWRITE_GLYPH_IMAGE_FORMATS_COLR:
      surface.draw_glyph_run(r.glyphRun, mode, at,
                             r.paletteIndex == text_color_index ? color : glyph_run_color(r.runColor));
      return;
    case DWRITE_GLYPH_IMAGE_FORMATS_SVG:
      context.DrawSvgGlyphRun({origin.x, origin.y}, &whole, nullptr, nullptr, 0, mode);
      return;
    // Bitmap formats carry their own colours, so no colour is passed.
    case DWRITE_GLYPH_IMAGE_FORMATS_PNG:
    case DWRITE_GLYPH_IMAGE_FORMATS_JPEG:
    case DWRITE_GLYPH_IMAGE_FORMATS_TIFF:
    case DWRITE_GLYPH_IMAGE_FORMATS_PREMULTIPLIED_B8G8R8A8:
      context.DrawColorBitmapGlyphRun(r.glyphImageFormat, {at.x, at.y}, &r.glyphRun, mode,
                                      D2D1_COLOR_BITMAP_GLYPH_SNAP_OPTION_DEFAULT);
      return;
    default: return;
  }
}

}  // namespace

// Returns E_INVALIDARG, with nothing drawn, when the surface is not a Direct2D one with a target
// or the run cannot be described.
long application::screen_pixels(html::view* v, gool::graphics* g, const html::tflow::text_flow& flow,
                                const html::tflow::text_run& run, gool::pointf origin, gool::argb color,
                                const html::style* s) {
  graphics* surface = glyph_run_surface(g);
  DWRITE_GLYPH_RUN glyphs{};
  if (!surface || !glyph_run_of(flow, run, glyphs)) return E_INVALIDARG;
  DWRITE_MEASURING_MODE mode = glyph_run_measuring_mode(s);
  // Shadows go first so that the text covers them; without a style there are none.
  if (s) draw_text_shadows(v, *surface, glyphs, mode, run, origin, color, *s);
  surface->draw_glyph_run(glyphs, mode, origin, color);
  return S_OK;
}

long application_plus::screen_pixels(html::view* v, gool::graphics* g, const html::tflow::text_flow& flow,
                                     const html::tflow::text_run& run, gool::pointf origin, gool::argb color,
                                     const html::style* s) {
  graphics* surface = glyph_run_surface(g);
  ID2D1DeviceContext4* context = surface ? surface->device_context4() : nullptr;
  // The base version repeats the surface check, so a null surface ends in its E_INVALIDARG.
  if (!context) return application::screen_pixels(v, g, flow, run, origin, color, s);
  DWRITE_GLYPH_RUN glyphs{};
  if (!glyph_run_of(flow, run, glyphs)) return E_INVALIDARG;
  DWRITE_MEASURING_MODE mode = glyph_run_measuring_mode(s);
  if (s) draw_text_shadows(v, *surface, glyphs, mode, run, origin, color, *s);
  com::asset<IDWriteColorGlyphRunEnumerator1> runs;
  HRESULT hr = write_factory4()->TranslateColorGlyphRun({origin.x, origin.y}, &glyphs, nullptr,
                                                        DWRITE_GLYPH_IMAGE_FORMATS(0xFF), DWRITE_MEASURING_MODE_NATURAL,
                                                        nullptr, 0, runs.target());
  // Not a failure: the run has no colour glyphs and is drawn as plain text. This must be tested
  // before FAILED, which would also catch it.
  if (hr == DWRITE_E_NOCOLOR) {
    surface->draw_glyph_run(glyphs, mode, origin, color);
    return S_OK;
  }
  if (FAILED(hr)) return hr;
  BOOL has_run = FALSE;
  // The enumerator starts before the first run, so MoveNext comes ahead of each read.
  while (SUCCEEDED(runs->MoveNext(&has_run)) && has_run) {
    const DWRITE_COLOR_GLYPH_RUN1* r = nullptr;
    if (FAILED(runs->GetCurrentRun(&r)) || !r) break;
    draw_color_run(*surface, *context, *r, glyphs, origin, mode, color);
  }
  return S_OK;
}

void window::draw_text_run(gool::graphics* g, const html::tflow::text_flow& flow, const html::tflow::text_run& run,
                           gool::pointf origin, gool::argb color, const html::style* s) {
  // Without an application nothing is drawn, and the result code is dropped because this call has
  // no way to report it.
  if (mswin::application* app = mswin::application::instance()) app->screen_pixels(this, g, flow, run, origin, color, s);
}

}  // namespace d2d
