// CSS values in context: a calc() length evaluated for an element (its environment built per
// evaluation, names and size functions answered for the element) against the same arithmetic
// written as plain C++ (no packaged peer runs this expression language); and the opacity,
// saturation and hue image filters over a 2000 x 2000 bitmap against ImageMagick's Magick++ on
// the same pixels, one thread each. Both sides copy the source on first write every iteration.
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"

#include <Magick++.h>

#include <cmath>

#include "gool/bitmap.h"
#include "gool/image_filters.h"
#include "html/css/calc_env.h"
#include "html/css/pixels.h"
#include "html/dom/document.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/view/view.h"
#include "tool/eval/compiler.h"
#include "tool/eval/conduit.h"

namespace {

// Both the bitmap and the Magick++ image are side by side pixels, so this one value keeps the two
// contestants on the same amount of work.
constexpr int side = 2000;

// An element of a fixed size.
class bench_element : public html::element {
public:
  bench_element() : html::element(html::tag::id_div) {}
  int get_width_value(html::view*) override { return width; }
  int get_height_value(html::view*) override { return 40; }
  // Volatile, so each evaluation has to load the width again and the compiler cannot fold
  // calc_native into a constant.
  volatile int width = 301;
};

const char16_t* const calc_expression = u"width(50%) + height(25%) * 2 + 10px";

int calc_native(const bench_element& e) {
  double w = std::trunc(e.width * 0.5 * 1000) / 1000, h = std::trunc(40 * 0.25 * 1000) / 1000;
  return int(std::lround(w + h * 2 + 10));
}

void BM_calc_native(benchmark::State& state) {
  tool::handle<bench_element> e(new bench_element);
  for (auto _ : state) benchmark::DoNotOptimize(calc_native(*e));
}

void BM_calc_element(benchmark::State& state) {
  html::init_name_registries(true);
  tool::handle<html::view> v(new html::view);
  tool::handle<html::document> d(new html::document(tool::wchars(u"http://example.com/b.htm"), html::tag::id_html));
  d->attach_view(v.ptr());
  tool::handle<bench_element> e(new bench_element);
  d->append_child(e.ptr(), v.ptr());
  tool::handle<tool::eval::conduit> p(new tool::eval::conduit("bench.css"));
  // Compilation fills p once, before the loop, so the timing covers evaluation alone.
  tool::eval::compiler c(*p, "bench.css", 0, nullptr);
  c.compile_statements(calc_expression);
  // Computed once outside the loop, so the check inside it costs only a comparison.
  int expected = calc_native(*e);
  for (auto _ : state) {
    html::pixels px(v.ptr(), e.ptr());
    tool::value r = e->make_calc_env(v.ptr(), p.ptr(), px, true);
    // The low 32 bits hold the length in thousandths, and integer division drops the remainder:
    // 181000 gives 181. An unrounded 180500 would give 180 and fail, so the element's side has to
    // round as calc_native does.
    if (int32_t(r.bits()) / 1000 != expected) state.SkipWithError("result differs from the plain C++");
    benchmark::DoNotOptimize(r);
  }
  d->attach_view(nullptr);
}

// A photograph-like gradient with every pixel different.
tool::handle<gool::bitmap> filter_source() {
  // Built on the first call and shared by every later caller, so it must not be changed in place;
  // run_ours filters a copy.
  static tool::handle<gool::bitmap> source = [] {
    tool::handle<gool::bitmap> b(new gool::bitmap(gool::size{side, side}, false, true));
    tool::tslice<gool::argb> px = b->pixels_for_write();
    // The first two channels rise from 0 to 254 across and down the image, for example 127 at x =
    // 1000, while the third changes from pixel to pixel.
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        px[size_t(y) * side + x] = gool::make_argb(uint8_t(x * 255 / side), uint8_t(y * 255 / side), uint8_t((x ^ y) & 0xFF));
    return b;
  }();
  return source;
}

Magick::Image magick_source() {
  static Magick::Image image = [] {
    // The library is initialised and held to one thread before the first image is made, and the
    // static makes this happen once.
    Magick::InitializeMagick(nullptr);
    Magick::ResourceLimits::thread(1);
    tool::handle<gool::bitmap> b = filter_source();
    // A 32-bit ARGB word lies in little-endian memory as blue, green, red, alpha, hence the "BGRA"
    // order.
    Magick::Image m(side, side, "BGRA", Magick::CharPixel, b->pixels().start);
    return m;
  }();
  return image;
}

template <class F>
void run_ours(benchmark::State& state, const F& filter) {
  tool::handle<gool::bitmap> source = filter_source();
  for (auto _ : state) {
    // A new copy each pass keeps the input the same; filtering one bitmap repeatedly would, for
    // opacity, halve alpha that was already halved.
    tool::handle<gool::bitmap> copy(new gool::bitmap(*source));
    filter.apply(*copy);
    benchmark::DoNotOptimize(copy->pixels().start);
  }
}

template <class F>
void run_magick(benchmark::State& state, const F& change) {
  Magick::Image source = magick_source();
  for (auto _ : state) {
    Magick::Image copy(source);
    change(copy);
    benchmark::DoNotOptimize(copy.getConstPixels(0, 0, 1, 1));
  }
}

void BM_opacity_ours(benchmark::State& state) { run_ours(state, gool::image_filter_opacity(0.5f)); }
void BM_saturation_ours(benchmark::State& state) { run_ours(state, gool::image_filter_saturation(0.3f)); }
void BM_hue_ours(benchmark::State& state) { run_ours(state, gool::image_filter_hue(120)); }

void BM_opacity_magick(benchmark::State& state) {
  run_magick(state, [](Magick::Image& m) {
    // The alpha channel is switched on first because the multiply below works on it; 0.5 matches
    // the factor in BM_opacity_ours.
    m.matte(true);
    m.quantumOperator(MagickCore::AlphaChannel, MagickCore::MultiplyEvaluateOperator, 0.5);
  });
}
void BM_saturation_magick(benchmark::State& state) {
  // The arguments are brightness, saturation and hue in percent, 100 meaning no change, so 30
  // corresponds to the 0.3 in BM_saturation_ours.
  run_magick(state, [](Magick::Image& m) { m.modulate(100, 30, 100); });
}
void BM_hue_magick(benchmark::State& state) {
  // Hue runs from 100 for no turn to 200 for 180 degrees, so 120 degrees is 100 + 120 / 180 * 100
  // = 166.7.
  run_magick(state, [](Magick::Image& m) { m.modulate(100, 100, 166.7); });
}

BENCHMARK(BM_calc_native);
BENCHMARK(BM_calc_element);
BENCHMARK(BM_opacity_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_opacity_magick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_saturation_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_saturation_magick)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_hue_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_hue_magick)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The benchmark names are plain strings here and must match the functions registered above; the
  // first is divided by the second.
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    t.print_ratio("calc() per element / plain C++", "BM_calc_element", "BM_calc_native");
    t.print_ratio("opacity filter / Magick++", "BM_opacity_ours", "BM_opacity_magick");
    t.print_ratio("saturation filter / Magick++", "BM_saturation_ours", "BM_saturation_magick");
    t.print_ratio("hue filter / Magick++", "BM_hue_ours", "BM_hue_magick");
  });
}
