// Direct2D paths from random segments (huge and non-finite values among them): built, reopened,
// hit-tested, combined, filled, stroked and used as clips on a bitmap surface.
#include <fuzzer/FuzzedDataProvider.h>

#include "gool/bitmap.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/graphics.h"
#include "platform/windows/d2d/path.h"

namespace {

// Builds two paths from random segments, queries and combines them, then paints them on a 32 by 32
// bitmap. Points, segments and drawing settings come from one provider, so the number of segments
// in the first path decides which bytes the second one gets. The geometry work comes before the
// surface is created, so it runs even when no surface can be had.
gool::pointf fuzz_point(FuzzedDataProvider& in) {
  return {in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>()};
}

void fuzz_segments(FuzzedDataProvider& in, d2d::path& p) {
  int count = in.ConsumeIntegralInRange(0, 24);
  // The check on remaining bytes matters because an empty provider returns lower bounds, which
  // would fill the rest of the count with choice 0, begin_figure.
  for (int i = 0; i < count && in.remaining_bytes() > 0; ++i) {
    // Nothing tracks whether a figure is open, so line_to can come before begin_figure and
    // close_figure can come twice in a row.
    switch (in.ConsumeIntegralInRange(0, 7)) {
      case 0: p.begin_figure(fuzz_point(in), in.ConsumeBool()); break;
      case 1: p.line_to(fuzz_point(in)); break;
      case 2: p.cubic_to(fuzz_point(in), fuzz_point(in), fuzz_point(in)); break;
      case 3: p.arc_segment(fuzz_point(in), {in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>()},
                            in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>()); break;
      case 4: p.close_figure(); break;
      case 5: {
        gool::pointf a = fuzz_point(in), b = fuzz_point(in);
        // The corners are not sorted, so the rectangle may be inverted, with a.x above b.x.
        p.add_rect({a.x, a.y, b.x, b.y});
        break;
      }
      case 6: p.set_even_odd(in.ConsumeBool()); break;
      default: p.fill_contains(fuzz_point(in)); break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* app = static_cast<d2d::application*>(mswin::application::instance());
  if (!app) return 0;
  FuzzedDataProvider in(data, size);
  tool::handle<d2d::path> a(new d2d::path), b(new d2d::path);
  fuzz_segments(in, *a);
  fuzz_segments(in, *b);
  a->stroke_contains(fuzz_point(in), in.ConsumeFloatingPoint<float>());
  a->get_bounds();
  // The range 0 to 3 covers Direct2D's four combine modes: union, intersect, xor and exclude.
  tool::handle<d2d::path> c = a->combine(D2D1_COMBINE_MODE(in.ConsumeIntegralInRange(0, 3)), b.ptr());
  fuzz_segments(in, *a);  // reopened after use
  tool::handle<gool::bitmap> target(new gool::bitmap({32, 32}, true, true));
  tool::handle<gool::graphics> g = app->create_bits_graphics(target.ptr(), 0);
  if (!g) return 0;
  // The clip stays in force for the three drawing calls below and is matched by pop_clip at the
  // end.
  g->push_clip_path(b.ptr());
  g->fill_path_color(a.ptr(), 0xFF336699);
  g->stroke_path_color(c.ptr(), 0x80FF0000, in.ConsumeFloatingPoint<float>());
  g->set_line_cap(in.ConsumeIntegralInRange(0, 3));
  g->set_stroke_color(0xFF00FF00);
  // Cap, colour and width are set on the surface for draw_path, unlike stroke_path_color above,
  // which takes its colour and width as arguments.
  g->set_stroke_width(in.ConsumeFloatingPoint<float>());
  g->draw_path(c.ptr(), true, true);
  g->pop_clip();
  return 0;
}
