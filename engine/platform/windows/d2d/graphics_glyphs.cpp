// Glyph runs on the Direct2D surface, plain or with a halo: the run's outline filled and
// stroked in widening passes of a faint colour. The halo's colour fades with its radius, and
// once it has faded to nothing no pass is drawn, so a huge radius costs nothing.
#include <algorithm>

#include "platform/windows/d2d/graphics.h"

namespace d2d {

namespace {

// The translated outline of a run, wound with the non-zero rule; null when it cannot be made.
com::asset<ID2D1Geometry> glyph_outline(ID2D1Factory* factory, const DWRITE_GLYPH_RUN& run, gool::pointf origin) {
  com::asset<ID2D1PathGeometry> outline;
  com::asset<ID2D1GeometrySink> sink;
  if (!factory || !run.fontFace || FAILED(factory->CreatePathGeometry(outline.target())) ||
      FAILED(outline->Open(sink.target())))
    return nullptr;
  sink->SetFillMode(D2D1_FILL_MODE_WINDING);
  HRESULT hr = run.fontFace->GetGlyphRunOutline(run.fontEmSize, run.glyphIndices, run.glyphAdvances, run.glyphOffsets,
                                                 run.glyphCount, run.isSideways, run.bidiLevel % 2, sink.ptr());
  if (FAILED(sink->Close()) || FAILED(hr)) return nullptr;
  com::asset<ID2D1TransformedGeometry> placed;
  D2D1_MATRIX_3X2_F shift{1, 0, 0, 1, origin.x, origin.y};
  if (FAILED(factory->CreateTransformedGeometry(outline.ptr(), &shift, placed.target()))) return nullptr;
  return com::asset<ID2D1Geometry>::adopt(placed.detach());
}

}  // namespace

void graphics::draw_glyph_run(const DWRITE_GLYPH_RUN& run, DWRITE_MEASURING_MODE mode, gool::pointf origin,
                              gool::argb color) {
  ID2D1Brush* brush = color_brush(color);
  if (brush && run.fontFace) target_->DrawGlyphRun({origin.x, origin.y}, &run, brush, mode);
}

void graphics::draw_glyph_run_with_halo(const DWRITE_GLYPH_RUN& run, DWRITE_MEASURING_MODE mode, gool::pointf origin,
                                        gool::argb color, float radius) {
  // Past 128 the faded alpha is 0 whatever the colour; a radius that is no number is none.
  float rounded = radius + 0.49f;
  int n = rounded >= 1.0f ? int(std::min(rounded, 256.0f)) : 0;
  if (n == 0) {
    draw_glyph_run(run, mode, origin, color);
    return;
  }
  uint32_t alpha = ((128u / uint32_t(n)) * (color >> 24)) >> 8;
  if (alpha == 0) return;
  com::asset<ID2D1Geometry> outline = glyph_outline(factory(), run, origin);
  ID2D1Brush* brush = color_brush((alpha << 24) | (color & 0xFFFFFF));
  if (!outline || !brush) return;
  for (int i = 0; i <= n; ++i) {
    if (i > 0) target_->DrawGeometry(outline.ptr(), brush, float(i), halo_stroke_style());
    target_->FillGeometry(outline.ptr(), brush);
  }
}

ID2D1StrokeStyle* graphics::halo_stroke_style() { return kept_stroke_style(halo_stroke_style_, D2D1_CAP_STYLE_ROUND); }

}  // namespace d2d
