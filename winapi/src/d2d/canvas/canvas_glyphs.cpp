// Glyph runs through cairo's FreeType backend: glyphs placed along the run's advances (from
// the origin leftwards for an odd bidi level), unhinted in natural measuring and hinted in the
// GDI modes, grey or aliased as the text antialias mode says (ClearType is drawn grey). Runs
// too large for glyph images, glyphs beyond the device limit and faces with colour layers are
// drawn as outlines. The
// colour images of bitmap glyphs are scaled from their strike to the em; drawn plain, their
// shapes take the brush.
#include <cmath>
#include <vector>

#include "d2d/canvas/canvas.h"
#include "d2d/canvas/strike_glyphs.h"
#include "d2d/objects/brush.h"
#include "d2d/objects/geometry.h"
#include "dwrite/font_face.h"

namespace winapi::d2d {
namespace {

// Above this many device pixels per em, glyphs are filled as outlines: cairo would otherwise
// rasterize and cache an image of each glyph at that size.
constexpr double largest_glyph_image = 512;

cairo_antialias_t text_antialias_of(D2D1_TEXT_ANTIALIAS_MODE mode) {
  return mode == D2D1_TEXT_ANTIALIAS_MODE_ALIASED ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY;
}

// The glyphs at their pen positions along the run (user space); false when one lies beyond the
// device limit (and is left out).
bool place_glyphs(D2D1_POINT_2F origin, const DWRITE_GLYPH_RUN& run, dwrite::font_face& face, const affine& m,
                  std::vector<cairo_glyph_t>& glyphs) {
  bool right_to_left = run.bidiLevel & 1;
  double scale = run.fontEmSize / face.units_per_em();
  glyphs.reserve(run.glyphCount);
  double pen = 0;
  bool all_placed = true;
  for (UINT32 i = 0; i < run.glyphCount; ++i) {
    UINT16 glyph = face.usable_glyph(run.glyphIndices[i]);
    double advance = run.glyphAdvances ? run.glyphAdvances[i] : face.design_advance(glyph) * scale;
    DWRITE_GLYPH_OFFSET offset = run.glyphOffsets ? run.glyphOffsets[i] : DWRITE_GLYPH_OFFSET{0, 0};
    if (right_to_left) pen -= advance;
    point at{origin.x + pen + (right_to_left ? -offset.advanceOffset : offset.advanceOffset),
             origin.y - offset.ascenderOffset};
    if (!right_to_left) pen += advance;
    point on_device = m.apply(at);
    if (!finite(at) || std::fabs(on_device.x) > device_limit / 2 || std::fabs(on_device.y) > device_limit / 2) {
      all_placed = false;
      continue;
    }
    glyphs.push_back({glyph, at.x, at.y});
  }
  return all_placed;
}

// Whether a run can draw anything: a finite size and origin, an invertible transform, glyphs.
bool drawable_run(D2D1_POINT_2F origin, const DWRITE_GLYPH_RUN& run, const affine& m) {
  double em = run.fontEmSize;
  return std::isfinite(em) && em > 0 && std::isfinite(origin.x) && std::isfinite(origin.y) && m.invertible() &&
         run.glyphCount != 0;
}

}  // namespace

void canvas::fill_glyph_outlines(D2D1_POINT_2F origin, const DWRITE_GLYPH_RUN& run, ID2D1Brush* brush) {
  path_data outlines;
  com::ref<ID2D1GeometrySink> sink = com::ref<ID2D1GeometrySink>::adopt(create_figure_sink(outlines));
  HRESULT hr = run.fontFace->GetGlyphRunOutline(run.fontEmSize, run.glyphIndices, run.glyphAdvances, run.glyphOffsets,
                                                run.glyphCount, run.isSideways, run.bidiLevel & 1, sink.get());
  sink->Close();
  if (FAILED(hr)) return fail(hr);
  fill(outlines, affine::translation(origin.x, origin.y), brush);
}

void canvas::draw_glyph_run(D2D1_POINT_2F origin, const DWRITE_GLYPH_RUN* run, ID2D1Brush* brush,
                            DWRITE_MEASURING_MODE mode) {
  if (!ready()) return;
  if (!run || (run->glyphCount && !run->glyphIndices)) return fail(E_INVALIDARG);
  dwrite::font_face* face = dwrite::face_of(run->fontFace);
  brush_source* b = usable_brush(brush);
  if (!face) return fail(E_INVALIDARG);
  if (!b) return;
  double em = run->fontEmSize;
  affine m = to_device();
  if (!drawable_run(origin, *run, m)) return;
  // A colour-bitmap face has no outlines: its images' shapes are drawn in the brush.
  if (face->has_color_bitmaps()) return paint_strike_glyphs(origin, *run, *face, b);
  double device_em = em * m.max_scale();
  cairo_font_face_t* cairo_face = face->cairo_face();
  // cairo would paint a colour-layer glyph in its palette's colours: plain runs are one colour.
  if (!cairo_face || device_em > largest_glyph_image || face->has_color_layers())
    return fill_glyph_outlines(origin, *run, brush);

  std::vector<cairo_glyph_t> glyphs;
  if (!place_glyphs(origin, *run, *face, m, glyphs)) return fill_glyph_outlines(origin, *run, brush);

  cairo_identity_matrix(cr_);
  if (!b->set_source(cr_, m)) return;
  cairo_matrix_t device;
  cairo_matrix_init(&device, m.a, m.b, m.c, m.d, m.e, m.f);
  cairo_set_matrix(cr_, &device);
  cairo_set_font_face(cr_, cairo_face);
  cairo_set_font_size(cr_, em);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, text_antialias_of(text_antialias));
  cairo_font_options_set_hint_style(options,
                                    mode == DWRITE_MEASURING_MODE_NATURAL ? CAIRO_HINT_STYLE_NONE : CAIRO_HINT_STYLE_FULL);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr_, options);
  cairo_font_options_destroy(options);
  double opacity = b->leftover_opacity();
  if (opacity < 1) cairo_push_group(cr_);
  cairo_show_glyphs(cr_, glyphs.data(), int(glyphs.size()));
  if (opacity < 1) {
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, opacity);
  }
  check_status();
}


void canvas::draw_color_bitmap_glyph_run(D2D1_POINT_2F origin, const DWRITE_GLYPH_RUN* run) {
  if (!ready()) return;
  if (!run || (run->glyphCount && !run->glyphIndices)) return fail(E_INVALIDARG);
  dwrite::font_face* face = dwrite::face_of(run->fontFace);
  if (!face) return fail(E_INVALIDARG);
  paint_strike_glyphs(origin, *run, *face, nullptr);
}

void canvas::paint_strike_glyphs(D2D1_POINT_2F origin, const DWRITE_GLYPH_RUN& run, dwrite::font_face& face,
                                 brush_source* silhouette) {
  affine m = to_device();
  std::vector<cairo_glyph_t> glyphs;
  if (!drawable_run(origin, run, m)) return;
  place_glyphs(origin, run, face, m, glyphs);
  cairo_matrix_t device;
  cairo_matrix_init(&device, m.a, m.b, m.c, m.d, m.e, m.f);
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  if (!silhouette || silhouette->set_source(cr_, m))
    paint_strike_images(cr_, device, glyphs.data(), glyphs.size(), face, run.fontEmSize, silhouette != nullptr);
  cairo_restore(cr_);
  check_status();
}

}  // namespace winapi::d2d
