// Glyph runs on GDI+. The flow's glyph offsets keep the analysis's meaning: the advance offset
// runs along the run's direction and the ascender offset upwards, as on Direct2D.
#include "platform/windows/gdi/glyph_runs.h"

#include <cmath>

#include "html/css/pixels.h"
#include "html/style/style.h"
#include "platform/windows/gdi/application.h"
#include "platform/windows/gdi/font.h"
#include "platform/windows/gdi/graphics.h"

namespace gdi {

// Sets the count that data() uses to choose the array, so the pointer returned here and data()
// agree: 256 glyphs use fixed_, 257 use heap_.
Gdiplus::PointF* glyph_positions::reserve(size_t count) {
  count_ = count;
  if (count <= fixed_count) return fixed_.data();
  heap_.resize(count);
  return heap_.data();
}

bool glyph_positions::place(const html::tflow::text_flow& flow, const html::tflow::text_run& run,
                            gool::pointf origin) {
  // Cleared first, so a refused run leaves no positions from an earlier one.
  count_ = 0;
  if (run.glyph_count <= 0) return false;
  size_t first = run.first_glyph, count = size_t(run.glyph_count);
  if (first + count > flow.glyph_data.length() || first + count > flow.advances.length() ||
      first + count > flow.glyph_offsets.length())
    return false;
  Gdiplus::PointF* out = reserve(count);
  const float* advances = flow.advances.begin() + first;
  const html::tflow::glyph_offset* offsets = flow.glyph_offsets.begin() + first;
  bool rtl = run.is_rtl();
  float pen = 0;
  for (size_t i = 0; i < count; ++i) {
    // With an origin x of 100, advances 10 and 8 and no offsets, left to right gives 100 and 110;
    // right to left gives 90 and 82, the pen moving before each glyph is placed.
    if (rtl) pen -= advances[i];
    float along = rtl ? -offsets[i].advance_offset : offsets[i].advance_offset;
    // Surface y grows downwards, so an upward offset is subtracted.
    out[i] = {origin.x + pen + along, origin.y - offsets[i].ascender_offset};
    if (!rtl) pen += advances[i];
  }
  return true;
}

void glyph_positions::copy_shifted(const glyph_positions& from, float dx, float dy) {
  Gdiplus::PointF* out = reserve(from.size());
  const Gdiplus::PointF* in = from.data();
  for (size_t i = 0; i < count_; ++i) out[i] = {in[i].X + dx, in[i].Y + dy};
}

namespace {

// A shadow length in pixels along the axis for the run's element; 0 when it is no number.
float shadow_pixels(html::view* v, html::element* e, const html::length& l, bool horizontal) {
  html::pixels p(v, e);
  p.value = l;
  float px = horizontal ? p.width() : p.height();
  return std::isfinite(px) ? px : 0.0f;
}

struct driver_string {
  graphics& surface;
  GpFont* font;
  const UINT16* glyphs;

  // Makes one solid brush per pass; if that fails, only this pass is left out. The flags of 0 make
  // GDI+ read the values as glyph indices, not characters, and take a position for each glyph.
  void draw(const glyph_positions& at, gool::argb color) const {
    tool::handle<brush_object> brush(new brush_object);
    if (!brush->check(GdipCreateSolidFill(color, brush->slot()))) return;
    surface.check_call(GdipDrawDriverString(surface.target(), glyphs, INT(at.size()), font, brush->get(),
                                             at.data(), 0, nullptr));
  }
};

}  // namespace

bool draw_glyph_run(html::view* v, gool::graphics* g, const html::tflow::text_flow& flow,
                    const html::tflow::text_run& run, gool::pointf origin, gool::argb color, const html::style* s) {
  // A null surface or font comes out of the casts as null and is refused below like one of another
  // back end. The font is not realized here: after clear_font_cache it has no GDI+ font until
  // realize_font runs.
  auto* surface = dynamic_cast<graphics*>(g);
  auto* f = dynamic_cast<font*>(run.font.ptr());
  GpFont* native = f ? f->gdiplus_font() : nullptr;
  glyph_positions at;
  if (!surface || !surface->target() || !native || !at.place(flow, run, origin)) return false;
  // The pointer into glyph_data relies on the bounds that place has just checked.
  driver_string text{*surface, native, flow.glyph_data.begin() + run.first_glyph};
  if (s) {
    glyph_positions shifted;
    html::element* e = run.element();
    for (const html::shadow_def* shadow = s->text_shadow.ptr(); shadow; shadow = shadow->next.ptr()) {
      // A shadow without a colour of its own takes the text's.
      gool::argb shade = html::color_is_set(shadow->color) ? gool::resolve_color(shadow->color) : color;
      shifted.copy_shifted(at, shadow_pixels(v, e, shadow->offset_x, true), shadow_pixels(v, e, shadow->offset_y, false));
      text.draw(shifted, shade);
    }
  }
  // Drawn last, so the text lies over its shadows.
  text.draw(at, color);
  return true;
}

// Returns an HRESULT. E_FAIL means that nothing was drawn; a GDI+ call that fails while drawing
// still gives S_OK, because draw_glyph_run does not pass it on.
long application::screen_pixels(html::view* v, gool::graphics* g, const html::tflow::text_flow& flow,
                                const html::tflow::text_run& run, gool::pointf origin, gool::argb color,
                                const html::style* s) {
  return draw_glyph_run(v, g, flow, run, origin, color, s) ? S_OK : E_FAIL;
}

}  // namespace gdi
