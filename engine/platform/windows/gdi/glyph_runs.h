// Glyph-run drawing on GDI+: one shaped run of a paragraph's text flow drawn with
// GdipDrawDriverString, one baseline position per glyph, the style's text shadows first in
// their order, each at its offset in its colour.
#pragma once

#include <gdiplus.h>

#include <array>
#include <vector>

#include "gool/graphics.h"
#include "html/layout/text_flow.h"

namespace gdi {

// The run's glyph positions from the origin: left to right, each pen position moved by the
// glyph's offset; right to left, the pen moves back by each advance before the glyph, so the
// first glyph ends at the origin. Runs of up to 256 glyphs need no allocation.
class glyph_positions {
public:
  static constexpr size_t fixed_count = 256;

  // False (and no positions) when the run lies outside the flow's arrays.
  bool place(const html::tflow::text_flow& flow, const html::tflow::text_run& run, gool::pointf origin);
  // The same positions moved by (dx, dy).
  void copy_shifted(const glyph_positions& from, float dx, float dy);

  const Gdiplus::PointF* data() const { return count_ > fixed_count ? heap_.data() : fixed_.data(); }
  size_t size() const { return count_; }

private:
  Gdiplus::PointF* reserve(size_t count);

  std::array<Gdiplus::PointF, fixed_count> fixed_;
  std::vector<Gdiplus::PointF> heap_;
  size_t count_ = 0;
};

// Draws the run on a GDI+ surface; false when the surface, the run or its font is not one
// GDI+ can draw.
bool draw_glyph_run(html::view* v, gool::graphics* g, const html::tflow::text_flow& flow,
                    const html::tflow::text_run& run, gool::pointf origin, gool::argb color, const html::style* s);

}  // namespace gdi
