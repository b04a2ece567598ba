// Strokes by their pixels: widths, caps (start and end different, triangles drawn as
// shapes), joins, dashes with their caps (dots with square caps, triangle-capped dashes),
// stroke style checks, and a dense dash pattern that must not take long.
#include <chrono>

#include "platform/winapi/d2d/d2d_fixture.h"

using namespace d2d_test;

namespace {

constexpr uint32_t black = 0xFF000000;

// Join and miter limit are the same in all these tests; only caps, dashes and offset vary. A
// refused style fails the test at the expectation but still returns, with whatever the factory
// left in the pointer.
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
    // The line covers x from 10 to 30 and, 4 pixels to each side of y = 10, y from 6 to 14.
    EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->DrawLine({10, 10}, {30, 10}, b.get(), 8, s.get()); }), S_OK);
    // Row 7 lies inside the 6 to 14 band, row 5 outside it.
    EXPECT_EQ(t.pixel(20, 7), black) << "the line, 8 wide";
    EXPECT_EQ(t.pixel(20, 5), 0u);
    // Any ink counts here, since a cap may cover a pixel partly. Columns 8 and 31 both lie beyond
    // the line's ends but within the 4 pixels a cap of this width can reach.
    EXPECT_EQ(t.pixel(8, 10) != 0, c.before_start);
    EXPECT_EQ(t.pixel(31, 10) != 0, c.after_end);
  }
  // The triangle's point reaches half the width beyond the end; its corners do not.
  dib_target t(40, 20);
  auto b = t.brush(black);
  auto triangle = style(t.factory.get(), D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_TRIANGLE, D2D1_CAP_STYLE_FLAT);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->DrawLine({10, 10}, {30, 10}, b.get(), 8, triangle.get()); }), S_OK);
  // The point is at x = 34. Across column 32 the triangle's half-height shrinks from 2 to 1, which
  // still covers the whole of row 10.
  EXPECT_EQ(t.pixel(32, 10), black);
  // Row 7 is 2 to 3 pixels above the axis, outside the triangle but inside a square cap. The shift
  // leaves the alpha, and the bound allows a trace of smoothing at the edge.
  EXPECT_LT(t.pixel(32, 7) >> 24, 0x20u);
}

TEST(Strokes, TranslucentCapsAreNotPaintedTwiceWhereTheyMeetTheLine) {
  dib_target t(40, 20);
  auto b = t.brush(0x80000000);
  auto s = style(t.factory.get(), D2D1_CAP_STYLE_SQUARE, D2D1_CAP_STYLE_ROUND, D2D1_CAP_STYLE_FLAT);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->DrawLine({10, 10}, {30, 10}, b.get(), 8, s.get()); }), S_OK);
  // The columns lie on both sides of the joints at x = 10 and x = 30. Painting half-transparent
  // black twice would give an alpha near 0xC0 instead of 0x80.
  for (int x : {8, 9, 10, 20, 27, 29, 31}) EXPECT_TRUE(near_pixel(t.pixel(x, 10), 0x80000000)) << x;
}

TEST(Strokes, DashesTakeTheDashCap) {
  dib_target t(40, 4);
  auto b = t.brush(black);
  // Dots (zero-length dashes) every 4 widths with square caps: 2 x 2 squares 8 pixels apart.
  float dots[2] = {0, 4};
  // Dash lengths count in stroke widths, so a gap of 4 at width 2 is 8 pixels. The two square caps
  // of a dot add 1 pixel each, which is all the ink it has.
  auto s = style(t.factory.get(), D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_SQUARE,
                 D2D1_DASH_STYLE_CUSTOM, dots, 2);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->DrawLine({2, 2}, {38, 2}, b.get(), 2, s.get()); }), S_OK);
  // The dots are centred on x = 2, 10 and 18, each covering the column before its centre and the
  // one after.
  for (int x : {1, 2, 9, 10, 17, 18}) EXPECT_EQ(t.pixel(x, 2), black) << x;
  for (int x : {4, 7, 12, 15}) EXPECT_EQ(t.pixel(x, 2), 0u) << x;
}

TEST(Strokes, TriangleCappedDashesEndInPoints) {
  dib_target t(60, 10);
  auto b = t.brush(black);
  float dashes[2] = {2, 2};
  auto s = style(t.factory.get(), D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_TRIANGLE,
                 D2D1_DASH_STYLE_CUSTOM, dashes, 2);
  // Width 4: dashes 8 long with 8-pixel gaps from x = 4; each gains a 2-pixel point.
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->DrawLine({4, 5}, {56, 5}, b.get(), 4, s.get()); }), S_OK);
  EXPECT_EQ(t.pixel(8, 5), black);
  EXPECT_EQ(t.pixel(12, 5), black) << "the point beyond the dash's end";
  // At x = 13 the point has narrowed to 1 pixel each side of y = 5, so row 3 is clear of it.
  EXPECT_LT(t.pixel(13, 3) >> 24, 0x20u) << "but not its corner";
  // The gap runs from 12 to 20; the points take 2 pixels at each end, leaving 14 to 18 empty.
  EXPECT_EQ(t.pixel(16, 5), 0u) << "the gap";
  EXPECT_EQ(t.pixel(24, 5), black) << "the next dash";
}

TEST(Strokes, ADensePatternDrawsQuickly) {
  dib_target t(200, 200);
  auto b = t.brush(black);
  // At width 3 one dash and gap take 6e-6 pixels, so the line of 1e6 pixels holds about 1.7e11 of
  // them: far too many to draw one by one within the limit.
  float tiny[2] = {1e-6f, 1e-6f};
  auto s = style(t.factory.get(), D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_ROUND,
                 D2D1_DASH_STYLE_CUSTOM, tiny, 2);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) {
              rt->DrawLine({0, 100}, {1e6f, 100}, b.get(), 3, s.get());
              rt->DrawEllipse(D2D1_ELLIPSE{{100, 100}, 90, 90}, b.get(), 0.001f, s.get());
            }),
            S_OK);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // Being quick by leaving the line out does not count: it must still show.
  EXPECT_NE(t.pixel(50, 100), 0u);
}

TEST(Strokes, StyleChecks) {
  ptr<ID2D1Factory> f = make_factory();
  ptr<ID2D1StrokeStyle> s;
  D2D1_STROKE_STYLE_PROPERTIES custom{D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT, D2D1_CAP_STYLE_FLAT,
                                      D2D1_LINE_JOIN_MITER, 10, D2D1_DASH_STYLE_CUSTOM, 0};
  float negative[2] = {2, -1}, good[3] = {1, 2, 3};
  EXPECT_EQ(f->CreateStrokeStyle(&custom, nullptr, 0, s.out()), E_INVALIDARG) << "custom without dashes";
  EXPECT_EQ(f->CreateStrokeStyle(&custom, negative, 2, s.out()), E_INVALIDARG);
  D2D1_STROKE_STYLE_PROPERTIES solid = custom;
  solid.dashStyle = D2D1_DASH_STYLE_SOLID;
  EXPECT_EQ(f->CreateStrokeStyle(&solid, good, 3, s.out()), E_INVALIDARG) << "dashes without the custom style";
  // No dashes are passed with this style, so the cap outside the enumeration is the only thing
  // left to refuse.
  solid.startCap = D2D1_CAP_STYLE(9);
  EXPECT_EQ(f->CreateStrokeStyle(&solid, nullptr, 0, s.out()), E_INVALIDARG);
  // An odd number of dashes is accepted and comes back as 3, not doubled into pairs.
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
              // DrawLine returns nothing, so a width treated as an error could only show in the
              // result of the whole drawing, which must stay S_OK.
              for (float w : {0.0f, -3.0f, NAN, INFINITY}) rt->DrawLine({0, 5}, {10, 5}, b.get(), w);
            }),
            S_OK);
  EXPECT_EQ(t.ink().right, -1);
}

}  // namespace
