// GDI+ paths from random command sequences (huge and non-finite values among them): built,
// read back, hit-tested, filled, stroked and used as clips and layers on a GDI+ bitmap surface.
#include <fuzzer/FuzzedDataProvider.h>

#include "gool/bitmap.h"
#include "platform/windows/gdi/graphics.h"
#include "platform/windows/gdi/path.h"

namespace {

// Each coordinate can lie anywhere in the range of float, so the difference of two points can
// overflow to infinity. The braces fix the order of the reads: x takes its bytes before y.
gool::pointf gdiplus_fuzz_point(FuzzedDataProvider& in) {
  return {in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>()};
}

// Commands come in no sensible order: a line may precede any figure, and a close may follow
// nothing.
void gdiplus_fuzz_commands(FuzzedDataProvider& in, gdi::path& p) {
  int count = in.ConsumeIntegralInRange(0, 24);
  // Once the bytes run out each choice would be its minimum, 0, so without the second test the
  // remaining rounds would only repeat case 0.
  for (int i = 0; i < count && in.remaining_bytes() > 0; ++i) {
    switch (in.ConsumeIntegralInRange(0, 9)) {
      case 0: p.begin_figure(gdiplus_fuzz_point(in), in.ConsumeBool()); break;
      case 1: p.move_to(gdiplus_fuzz_point(in), in.ConsumeBool()); break;
      case 2: p.line_to(gdiplus_fuzz_point(in), in.ConsumeBool()); break;
      case 3: p.cubic_to(gdiplus_fuzz_point(in), gdiplus_fuzz_point(in), gdiplus_fuzz_point(in)); break;
      case 4: p.quadratic_to(gdiplus_fuzz_point(in), gdiplus_fuzz_point(in)); break;
      case 5: p.arc_segment(gdiplus_fuzz_point(in), {in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>()},
                            in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>()); break;
      case 6: p.close_figure(); break;
      case 7: p.close_path(); break;
      case 8: p.set_even_odd(in.ConsumeBool()); break;
      // The answer is dropped; asking between commands queries a path that is still being built
      // and is then added to.
      default: p.fill_contains(gdiplus_fuzz_point(in)); break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  tool::handle<gdi::path> a(new gdi::path), b(new gdi::path);
  gdiplus_fuzz_commands(in, *a);
  // The second path gets only the bytes the first one left, so it is empty when those are used up.
  gdiplus_fuzz_commands(in, *b);
  a->get_bounds();
  tool::handle<gool::bitmap> target(new gool::bitmap({32, 32}, true, true));
  tool::handle<gool::graphics> g = gdi::bitmap_bits_graphics::create(target.ptr(), 0, in.ConsumeIntegral<uint8_t>());
  if (!g) return 0;
  g->push_clip_path(b.ptr());
  g->push_path_layer(a.ptr(), in.ConsumeIntegral<uint8_t>());
  g->fill_path_color(a.ptr(), 0xFF336699);
  g->stroke_path_color(b.ptr(), 0x80FF0000, in.ConsumeFloatingPoint<float>());
  g->set_line_cap(in.ConsumeIntegralInRange(0, 4));
  g->set_line_join(in.ConsumeIntegralInRange(0, 4), 4);
  // Both lengths are read before the flag, so they use up input even when no pattern is set.
  const float dashes[] = {in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>()};
  if (in.ConsumeBool()) g->set_dash_pattern({dashes, 2}, in.ConsumeFloatingPoint<float>());
  g->set_stroke_color(0xFF00FF00);
  g->set_stroke_width(in.ConsumeFloatingPoint<float>());
  g->set_fill_color(0xFF0000FF);
  // This call is passed no color or width, unlike the fill and stroke above, so the preceding
  // setters are what it exercises.
  g->draw_path(b.ptr(), true, true);
  // Undone in reverse: the layer was pushed inside the clip.
  g->pop_layer();
  g->pop_clip();
  return 0;
}
