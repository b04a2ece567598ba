// Drawing on bitmaps through the bits surfaces of the process's application, whichever back end
// it is, and reading the pixels back (premultiplied 0xAARRGGBB words).
#pragma once

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "gool/bitmap.h"
#include "platform/windows/application_fixture.h"

namespace mswin::testing {

constexpr gool::argb white = 0xFFFFFFFF;
constexpr gool::argb red = 0xFFFF0000;
constexpr gool::argb green = 0xFF00FF00;
constexpr gool::argb blue = 0xFF0000FF;
constexpr gool::argb black = 0xFF000000;

// Whether each channel of the pixel at (x, y) of `a` lies within the span of `b`'s pixels one
// pixel around it, widened by the tolerance: an edge may move by a pixel or be covered
// differently, but a flat area must keep its colour.
inline bool within_neighbours(gool::bitmap* a, gool::bitmap* b, int x, int y, int tolerance) {
  auto at = [](gool::bitmap* m, int px, int py) { return m->pixels()[size_t(py) * size_t(m->width()) + size_t(px)]; };
  gool::argb v = at(a, x, y);
  for (int shift = 0; shift < 32; shift += 8) {
    int lo = 255, hi = 0;
    for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, b->height() - 1); ++ny)
      for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, b->width() - 1); ++nx) {
        int c = int((at(b, nx, ny) >> shift) & 0xFF);
        lo = std::min(lo, c), hi = std::max(hi, c);
      }
    int c = int((v >> shift) & 0xFF);
    if (c < lo - tolerance || c > hi + tolerance) return false;
  }
  return true;
}

class BitsSurfaceFixture : public ApplicationFixture {
protected:
  using paint_function = std::function<void(gool::graphics&)>;

  // A w x h bitmap cleared to the colour, drawn on by `paint`, its pixels written back.
  static tool::handle<gool::bitmap> draw(int w, int h, gool::argb clear, const paint_function& paint) {
    tool::handle<gool::bitmap> b(new gool::bitmap({w, h}, true, true));
    draw_on(b.ptr(), clear, paint);
    return b;
  }
  static void draw_on(gool::bitmap* b, gool::argb clear, const paint_function& paint) {
    tool::handle<gool::graphics> g = application::instance()->create_bits_graphics(b, clear);
    ASSERT_TRUE(g);
    paint(*g.ptr());
  }
  static gool::argb at(gool::bitmap* b, int x, int y) { return b->pixels()[size_t(y) * size_t(b->width()) + size_t(x)]; }
  // Each channel within the tolerance.
  static bool near(gool::argb a, gool::argb b, int tolerance = 2) {
    for (int shift = 0; shift < 32; shift += 8)
      if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
  }
};

#define EXPECT_PIXEL(bitmap, x, y, expected)                                                        \
  EXPECT_TRUE(near(at(bitmap, x, y), expected)) << std::hex << "pixel (" << std::dec << (x) << ", " \
                                                << (y) << ") is 0x" << std::hex << at(bitmap, x, y)   \
                                                << ", expected 0x" << (expected)

enum class back_end { direct2d, gdiplus };

inline void PrintTo(back_end b, std::ostream* os) { *os << (b == back_end::gdiplus ? "GDI+" : "Direct2D"); }

// A fixture run once on each back end: the application of the test's layer is made before the
// test draws, and `draw` and `app` are the neutral ones.
template <class Fixture>
class OnEachBackEnd : public Fixture, public ::testing::WithParamInterface<back_end> {
protected:
  void SetUp() override {
    Fixture::SetUp();
    ASSERT_NE(this->start(on_gdiplus() ? u"velko.exe trovex-gfx=gdi" : u"velko.exe"), nullptr);
  }
  static bool on_gdiplus() { return GetParam() == back_end::gdiplus; }
  // The tolerance of a comparison on this run's back end.
  static int tolerance(int direct2d, int gdiplus) { return on_gdiplus() ? gdiplus : direct2d; }
  static application* app() { return application::instance(); }
  static tool::handle<gool::bitmap> draw(int w, int h, gool::argb clear, const BitsSurfaceFixture::paint_function& paint) {
    return BitsSurfaceFixture::draw(w, h, clear, paint);
  }
};

inline std::string back_end_name(const ::testing::TestParamInfo<back_end>& info) {
  return info.param == back_end::gdiplus ? "GdiPlus" : "Direct2D";
}

#define INSTANTIATE_ON_EACH_BACK_END(suite)                                                                   \
  INSTANTIATE_TEST_SUITE_P(BackEnds, suite, ::testing::Values(back_end::direct2d, back_end::gdiplus), \
                           back_end_name)

}  // namespace mswin::testing
