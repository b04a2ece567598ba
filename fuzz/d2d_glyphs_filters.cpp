// Glyph runs and filter layers on a bitmap surface with random glyph ids, sizes, offsets,
// halo radii, blur deviations, colour amounts and areas; each case must finish quickly.
#include <fuzzer/FuzzedDataProvider.h>

#include <vector>

#include "gool/bitmap.h"
#include "gool/filter_graph.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/font.h"
#include "platform/windows/d2d/graphics.h"

namespace {

// Draws a random glyph run with a halo inside a filter layer on a small bitmap. The entry point
// cuts up to 40 bytes from the input as the filter's program, pushes the layer, draws the run and
// pops the layer. The filter keeps its own copy of the program and decodes it afresh in build, so
// repeated builds add the same operations.
class fuzz_filter : public gool::layer_filter {
public:
  explicit fuzz_filter(std::vector<uint8_t> program) : program_(std::move(program)) {}
  bool build(gool::filter_graph_builder& b) const override {
    FuzzedDataProvider in(program_.data(), program_.size());
    while (in.remaining_bytes() > 0) {
      float x = in.ConsumeFloatingPoint<float>();
      // Once the bytes run out the provider returns the lower bound, so a program that ends while
      // x is read finishes with choice 0, a blur.
      switch (in.ConsumeIntegralInRange(0, 9)) {
        case 0: b.blur(x); break;
        case 1: b.brightness(x); break;
        case 2: b.contrast(x); break;
        case 3: b.grayscale(x); break;
        case 4: b.hue_rotate(x); break;
        case 5: b.invert(x); break;
        case 6: b.opacity(x); break;
        case 7: b.saturate(x); break;
        case 8: b.sepia(x); break;
        default: b.drop_shadow(x, in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>(),
                               in.ConsumeFloatingPoint<float>(), in.ConsumeIntegral<uint32_t>()); break;
      }
    }
    // The empty test must come first, as it guards the index. An empty program reports true;
    // otherwise the first byte's low bit decides, so false can be returned after operations were
    // added.
    return program_.empty() || program_[0] & 1;
  }

private:
  std::vector<uint8_t> program_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto* app = static_cast<d2d::application*>(mswin::application::instance());
  if (!app) return 0;
  // Created on the first run that has an application and kept for later ones; a failed creation is
  // kept too, and those runs end at the check below.
  static tool::handle<gool::font> font = app->create_font(u"DejaVu Sans", 16.0f, 400, false);
  if (!font) return 0;
  FuzzedDataProvider in(data, size);
  tool::handle<gool::bitmap> target(new gool::bitmap({48, 48}, true, true));
  tool::handle<gool::graphics> gg = app->create_bits_graphics(target.ptr(), 0xFFFFFFFF);
  if (!gg) return 0;
  auto* g = static_cast<d2d::graphics*>(gg.ptr());
  // The last two numbers are drawn independently of the first two, so they can be smaller or
  // negative, and the area can lie wholly off the 48 by 48 bitmap.
  gool::rect area{in.ConsumeIntegralInRange(-100, 100), in.ConsumeIntegralInRange(-100, 100),
                  in.ConsumeIntegralInRange(-100, 200), in.ConsumeIntegralInRange(-100, 200)};
  tool::handle<fuzz_filter> filter(new fuzz_filter(in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange(0, 40))));
  g->push_filter_layer(area, filter.ptr());
  std::vector<UINT16> glyphs(in.ConsumeIntegralInRange(0, 16));
  for (UINT16& id : glyphs) id = in.ConsumeIntegral<UINT16>();
  // Sized to match the glyphs, since the run has a single count for both arrays.
  std::vector<DWRITE_GLYPH_OFFSET> offsets(glyphs.size());
  for (DWRITE_GLYPH_OFFSET& o : offsets) o = {in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>()};
  // The run only points into the two vectors, so they must stay alive and unresized until the draw
  // returns. Advances are null, offsets are present on a coin toss, and the glyph count may be
  // zero.
  DWRITE_GLYPH_RUN run{static_cast<d2d::font*>(font.ptr())->face(), in.ConsumeFloatingPoint<float>(),
                       UINT32(glyphs.size()), glyphs.data(), nullptr, in.ConsumeBool() ? offsets.data() : nullptr,
                       FALSE, in.ConsumeIntegral<uint8_t>()};
  g->draw_glyph_run_with_halo(run, DWRITE_MEASURING_MODE(in.ConsumeIntegralInRange(0, 2)),
                              {in.ConsumeFloatingPoint<float>(), in.ConsumeFloatingPoint<float>()},
                              in.ConsumeIntegral<uint32_t>(), in.ConsumeFloatingPoint<float>());
  g->pop_layer();
  return 0;
}
