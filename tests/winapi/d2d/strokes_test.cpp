// Strokes by their pixels: widths, caps (start and end different, triangles drawn as
// shapes), joins, dashes with their caps (dots with square caps, triangle-capped dashes),
// stroke style checks, dashes of lines cut to the device range, and a dense dash pattern that
// must not take long.
#include <limits>
#include <vector>

#include "winapi/d2d/d2d_fixture.h"
#include "support/thread_cpu_time.h"

using namespace d2d_test;

namespace {

// The tests of caps and dashes get their stroke style here, draw a horizontal line with it into a
// small target and read single pixels back; StyleChecks calls the factory itself because it
// expects refusals. The join is fixed at miter with limit 10, and a solid stroke leaves out the
// dash arguments. A failed creation is recorded without ending the test, so the pointer returned
// can then be empty.
ptr<ID2D1StrokeStyle> style(ID2D1Factory* f, D2D1_CAP_STYLE start, D2D1_CAP_STYLE end, D2D1_CAP_STYLE dash,
                            D2D1_DASH_STYLE dash_style = D2D1_DASH_STYLE_SOLID, const float* dashes = nullptr,
                            UINT32 count = 0, float offset = 0) {
  ptr<ID2D1StrokeStyle> s;
  D2D1_STROKE_STYLE_PROPERTIES p{start, end, dash, D2D1_LINE_JOIN_MITER, 10, dash_style, offset};
  EXPECT_EQ(f->CreateStrokeStyle(&p, dashes, count, s.out()), S_OK);
  return s;
}

TEST(Strokes, CapsAtEachEndAsTheStyleSays) {
  struct {
    D2D1_CAP_STYLE start, end;
    bool before_start, after_end;  // ink 2 pixels beyond each end
  } cases[] = {{D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT, false, false},
               {D2D1_CAP_STYLE_SQUARE, D2D1_CAP_STYLE_SQUARE, true, true},
               {D2D1_CAP_STYLE_ROUND, D2D1_CAP_STYLE_FLAT, true, false},
               {D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_TRIANGLE, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "/" << c.end);
    dib_target t(40, 20);
    auto b = t.brush(black);
    auto s = style(t.factory.get(), c.start, c.end, D2D1_CAP_STYLE_FLAT);
    EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->DrawLine({10, 10}, {30, 10}, b.get(), 8, s.get()); }), S_OK);
    // The line covers y from 6 to 14, so row 7 is inside it and row 5 just outside.
    EXPECT_EQ(t.pixel(20, 7), black) << "the line, 8 wide";
    EXPECT_EQ(t.pixel(20, 5), 0u);
    // Caps on a stroke 8 wide reach 4 pixels out, so x = 8 and x = 31, each the second pixel
    // beyond its end, are inked by any cap but a flat one.
    EXPECT_EQ(t.pixel(8, 10) != 0, c.before_start);
    EXPECT_EQ(t.pixel(31, 10) != 0, c.after_end);
  }
  // The triangle's point reaches half the width beyond the end; its corners do not.
  dib_target t(40, 20);
  auto b = t.brush(black);
  auto triangle = style(t.factory.get(), D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_TRIANGLE, D2D1_CAP_STYLE_FLAT);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->DrawLine({10, 10}, {30, 10}, b.get(), 8, triangle.get()); }), S_OK);
  // The point is at (34, 10). At x = 33 the triangle is still 1 pixel high on each side of the
  // axis, so this pixel is fully covered.
  EXPECT_EQ(t.pixel(32, 10), black);
  // At x = 32 the triangle spans y from 8 to 12 and misses row 7, which a square or round cap
  // would ink. This tells the shapes apart.
  EXPECT_LT(t.pixel(32, 7) >> 24, 0x20u);
}

TEST(Strokes, TranslucentCapsAreNotPaintedTwiceWhereTheyMeetTheLine) {
  dib_target t(40, 20);
  // Half-transparent black shows overlap: painted twice, a pixel would come to about 0xC0 alpha
  // instead of 0x80.
  auto b = t.brush(0x80000000);
  auto s = style(t.factory.get(), D2D1_CAP_STYLE_SQUARE, D2D1_CAP_STYLE_ROUND, D2D1_CAP_STYLE_FLAT);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->DrawLine({10, 10}, {30, 10}, b.get(), 8, s.get()); }), S_OK);
  // The columns lie on both sides of each joint. A full circle of radius 4 drawn round the end at
  // x = 30 would overlap the line at 27 and 29.
  for (int x : {8, 9, 10, 20, 27, 29, 31}) EXPECT_TRUE(near_pixel(t.pixel(x, 10), 0x80000000)) << x;
}

TEST(Strokes, DashesTakeTheDashCap) {
  struct {
    const char* name;
    D2D1_CAP_STYLE cap;
    // Dash and gap are in multiples of the stroke width, as Direct2D takes them: a gap of 4 at
    // width 2 is 8 pixels.
    float dash, gap, width;
    std::vector<pixel_at> pixels;  // along the line at y = 5, which runs from x = 4
  } cases[] = {
      // Dots (zero-length dashes) every 4 widths with square caps: 2 x 2 squares 8 apart.
      {"square dots", D2D1_CAP_STYLE_SQUARE, 0, 4, 2,
       {{3, 5, black}, {4, 5, black}, {11, 5, black}, {12, 5, black}, {6, 5, 0}, {9, 5, 0}, {14, 5, 0}}},
      // Dashes 8 long with 8-pixel gaps; each gains a 2-pixel point, not as wide as the dash.
      {"triangle-capped dashes", D2D1_CAP_STYLE_TRIANGLE, 2, 2, 4,
       {{8, 5, black}, {12, 5, black}, {16, 5, 0}, {24, 5, black}, {13, 3, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dib_target t(60, 10);
    auto b = t.brush(black);
    float dashes[2] = {c.dash, c.gap};
    // The line's own caps are flat, yet the first dot is expected whole, with ink at x = 3 before
    // the line's start.
    auto s = style(t.factory.get(), D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT, c.cap, D2D1_DASH_STYLE_CUSTOM, dashes, 2);
    EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->DrawLine({4, 5}, {56, 5}, b.get(), c.width, s.get()); }), S_OK);
    for (const pixel_at& p : c.pixels)
      EXPECT_TRUE(near_pixel(t.pixel(p.x, p.y), p.colour, 0x20)) << "at " << p.x << "," << p.y;
  }
}

// A line reaching far past the device range is cut before cairo dashes it; the part in sight
// keeps the dashes and their phase, measured in user units under a scale.
TEST(Strokes, DashesOfAFarReachingLineStayInStep) {
  dib_target t(20, 10);
  auto b = t.brush(black);
  float dashes[2] = {1, 1};
  auto s = style(t.factory.get(), D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT,
                 D2D1_DASH_STYLE_CUSTOM, dashes, 2);
  D2D1_MATRIX_3X2_F twice{2, 0, 0, 2, 0, 0};
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) {
              rt->SetTransform(&twice);
              // Dashes cover [2k + 1, 2k + 2] in user units, [4k + 2, 4k + 4] on the device.
              rt->DrawLine({-100001, 2.5f}, {100000, 2.5f}, b.get(), 1, s.get());
            }),
            S_OK);
  for (int x : {2, 3, 6, 7, 10}) EXPECT_TRUE(near_pixel(t.pixel(x, 5), black, 0x20)) << x;
  for (int x : {0, 1, 4, 5, 8}) EXPECT_TRUE(near_pixel(t.pixel(x, 5), 0, 0x20)) << x;
}

TEST(Strokes, ADensePatternDrawsQuickly) {
  dib_target t(200, 200);
  auto b = t.brush(black);
  float tiny[2] = {1e-6f, 1e-6f};
  auto s = style(t.factory.get(), D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_ROUND,
                 D2D1_DASH_STYLE_CUSTOM, tiny, 2);
  double start = test_support::thread_cpu_seconds();
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) {
              rt->DrawLine({0, 100}, {1e6f, 100}, b.get(), 3, s.get());
              rt->DrawEllipse(D2D1_ELLIPSE{{100, 100}, 90, 90}, b.get(), 0.001f, s.get());
            }),
            S_OK);
  EXPECT_LT(test_support::thread_cpu_seconds() - start, 2.0);
  EXPECT_NE(t.pixel(50, 100), 0u);
  // A figure that is no number beside a long one leaves no length to count the dashes by:
  // the triangle-capped dashes, made one by one, must not be made without end.
  ptr<ID2D1PathGeometry> g;
  ASSERT_EQ(t.factory->CreatePathGeometry(g.out()), S_OK);
  ptr<ID2D1GeometrySink> sink;
  ASSERT_EQ(g->Open(sink.out()), S_OK);
  sink->BeginFigure({0, 50}, D2D1_FIGURE_BEGIN_HOLLOW);
  sink->AddLine({1e6f, 50});
  sink->EndFigure(D2D1_FIGURE_END_OPEN);
  sink->BeginFigure({0, 0}, D2D1_FIGURE_BEGIN_HOLLOW);
  sink->AddLine({std::numeric_limits<float>::quiet_NaN(), 10});
  sink->EndFigure(D2D1_FIGURE_END_OPEN);
  ASSERT_EQ(sink->Close(), S_OK);
  float short_dashes[2] = {0.01f, 0.01f};
  auto triangles = style(t.factory.get(), D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_TRIANGLE,
                         D2D1_DASH_STYLE_CUSTOM, short_dashes, 2);
  start = test_support::thread_cpu_seconds();
  t.draw([&](ID2D1RenderTarget* rt) { rt->DrawGeometry(g.get(), b.get(), 2, triangles.get()); });
  EXPECT_LT(test_support::thread_cpu_seconds() - start, 2.0);
}

TEST(Strokes, StyleChecks) {
  ptr<ID2D1Factory> f = make_factory();
  ptr<ID2D1StrokeStyle> s;
  D2D1_STROKE_STYLE_PROPERTIES custom{D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT,
                                      D2D1_LINE_JOIN_MITER, 10, D2D1_DASH_STYLE_CUSTOM, 0};
  float negative[2] = {2, -1}, good[3] = {1, 2, 3};
  EXPECT_EQ(f->CreateStrokeStyle(&custom, nullptr, 0, s.out()), E_INVALIDARG) << "custom without dashes";
  EXPECT_EQ(f->CreateStrokeStyle(&custom, negative, 2, s.out()), E_INVALIDARG);
  // The copy differs from the custom style in its dash style alone, so that is what makes the
  // valid dashes unacceptable.
  D2D1_STROKE_STYLE_PROPERTIES solid = custom;
  solid.dashStyle = D2D1_DASH_STYLE_SOLID;
  EXPECT_EQ(f->CreateStrokeStyle(&solid, good, 3, s.out()), E_INVALIDARG) << "dashes without the custom style";
  // The dashes are dropped for this call, which leaves the cap value outside the enumeration as
  // the one reason to refuse.
  solid.startCap = D2D1_CAP_STYLE(9);
  EXPECT_EQ(f->CreateStrokeStyle(&solid, nullptr, 0, s.out()), E_INVALIDARG);
  // An odd number of dashes is accepted and reads back as 3, not doubled to an even pattern. The
  // assertion ends the test on failure because the style is used below.
  ASSERT_EQ(f->CreateStrokeStyle(&custom, good, 3, s.out()), S_OK);
  EXPECT_EQ(s->GetDashesCount(), 3u);
  float read[3];
  s->GetDashes(read, 3);
  EXPECT_EQ(read[2], 3.0f);
}

TEST(Strokes, ZeroNegativeAndNonFiniteWidthsDrawNothing) {
  dib_target t(10, 10);
  auto b = t.brush(black);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) {
              // DrawLine returns no result, so an error would come out of the whole draw, which
              // must still succeed.
              for (float w : {0.0f, -3.0f, NAN, INFINITY}) rt->DrawLine({0, 5}, {10, 5}, b.get(), w);
            }),
            S_OK);
  EXPECT_EQ(t.ink().right, -1);
}

}  // namespace
