// Brushes by their pixels: solid colours and opacity, linear and radial gradients (sRGB
// interpolation, clamping, coinciding points, an offset origin), bitmap brushes with their
// extend modes and transforms.
#include "winapi/d2d/d2d_fixture.h"

using namespace d2d_test;

namespace {

// The tests paint small targets with each kind of brush and compare pixels with values worked out
// by hand. Gradient tests get a two-stop collection from stops, or build their own, and the linear
// ones hand it to fill_linear, which makes the brush and fills the whole target in one session.
// Colours are given as straight words, while the pixels read back are premultiplied, so a faded
// brush changes every channel. A pixel is sampled at its centre, half a unit in from its edge,
// which explains the tolerances on the gradient checks.
ptr<ID2D1GradientStopCollection> stops(ID2D1RenderTarget* rt, uint32_t from, uint32_t to,
                                       D2D1_EXTEND_MODE extend = D2D1_EXTEND_MODE_CLAMP) {
  D2D1_GRADIENT_STOP s[2] = {{0, color(from)}, {1, color(to)}};
  ptr<ID2D1GradientStopCollection> c;
  EXPECT_EQ(rt->CreateGradientStopCollection(s, 2, D2D1_GAMMA_2_2, extend, c.out()), S_OK);
  return c;
}

// Fills all of the target with a linear gradient over the stops from a to b.
void fill_linear(dib_target& t, ID2D1GradientStopCollection* stops, D2D1_POINT_2F a, D2D1_POINT_2F b) {
  ptr<ID2D1LinearGradientBrush> brush;
  // ASSERT leaves only this helper: after a failure here the calling test still runs its pixel
  // checks.
  ASSERT_EQ(t.target->CreateLinearGradientBrush(D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES{a, b}, stops, brush.out()), S_OK);
  float w = float(t.width()), h = float(t.height());
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->FillRectangle(D2D1_RECT_F{0, 0, w, h}, brush.get()); }), S_OK);
}

TEST(Brushes, SolidColourAndOpacity) {
  dib_target t(4, 1);
  auto opaque = t.brush(0xFF336699);
  auto faded = t.brush(0xFF336699);
  faded->SetOpacity(0.5f);
  EXPECT_FLOAT_EQ(faded->GetOpacity(), 0.5f);
  // Out-of-range opacity is pulled back to 1 rather than ignored, which would have left 0.5.
  faded->SetOpacity(7);
  EXPECT_FLOAT_EQ(faded->GetOpacity(), 1) << "clamped";
  faded->SetOpacity(0.5f);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) {
              rt->FillRectangle(D2D1_RECT_F{0, 0, 1, 1}, opaque.get());
              rt->FillRectangle(D2D1_RECT_F{1, 0, 2, 1}, faded.get());
            }),
            S_OK);
  EXPECT_EQ(t.pixel(0, 0), 0xFF336699u);
  // Half of each channel, premultiplied: 0xFF gives 0x80, 0x33 (51) gives 25.5 or 0x1A, 0x66 gives
  // 0x33, and 0x99 (153) gives 76.5 or 0x4D.
  EXPECT_TRUE(near_pixel(t.pixel(1, 0), 0x801A334D));
  D2D1_COLOR_F c = opaque->GetColor();
  EXPECT_FLOAT_EQ(c.g, 0x66 / 255.0f);
}

TEST(Brushes, LinearGradientInterpolatesInSrgbAndClamps) {
  dib_target t(100, 1);
  // The temporary collection lives until the end of this statement, which covers the creation and
  // use of the brush inside the helper.
  fill_linear(t, stops(t.target.get(), 0xFF000000, 0xFFFFFFFF).get(), {20, 0}, {80, 0});
  EXPECT_EQ(t.pixel(5, 0), 0xFF000000u) << "before the start: the first stop";
  EXPECT_EQ(t.pixel(95, 0), 0xFFFFFFFFu) << "after the end: the last stop";
  // The centre of pixel 50 is at 50.5, so its position is 30.5 / 60 = 0.508, or about 0x82, within
  // the tolerance of 3. Blending in linear light would give about 0xBC.
  EXPECT_TRUE(near_pixel(t.pixel(50, 0), 0xFF808080, 3)) << "halfway in sRGB, not in linear light";
}

TEST(Brushes, LinearGradientWithCoincidingPointsPaintsTheLastStop) {
  dib_target t(10, 1);
  // The axis has no length, so no position along it can be computed; pixels on both sides of x = 5
  // are expected to take the last stop.
  fill_linear(t, stops(t.target.get(), 0xFFFF0000, 0xFF0000FF).get(), {5, 0}, {5, 0});
  for (int x : {0, 5, 9}) EXPECT_EQ(t.pixel(x, 0), 0xFF0000FFu) << x;
}

TEST(Brushes, StopsOutsideTheRangeAreClampedAndSorted) {
  dib_target t(10, 1);
  // Clamped and sorted, these become red at 0, green at 0.5 and blue at 1.
  D2D1_GRADIENT_STOP s[3] = {{1.5f, color(0xFF0000FF)}, {-2, color(0xFFFF0000)}, {0.5f, color(0xFF00FF00)}};
  ptr<ID2D1GradientStopCollection> c;
  ASSERT_EQ(t.target->CreateGradientStopCollection(s, 3, D2D1_GAMMA_2_2, D2D1_EXTEND_MODE_CLAMP, c.out()), S_OK);
  fill_linear(t, c.get(), {0, 0}, {10, 0});
  // The centre of pixel 0 lies at 0.05, a tenth of the way from red to green: red about 0xE6 and
  // green 0x1A, within 16 of the expected word. Had red stayed at -2, this pixel would be mostly
  // green.
  EXPECT_TRUE(near_pixel(t.pixel(0, 0), 0xFFF20D00, 16)) << "red at 0";
  EXPECT_TRUE(near_pixel(t.pixel(9, 0), 0xFF000DF2, 16)) << "blue at 1";
  // The array pointer is valid, so it is the count of zero that is refused.
  EXPECT_EQ(t.target->CreateGradientStopCollection(s, 0, D2D1_GAMMA_2_2, D2D1_EXTEND_MODE_CLAMP, c.out()), E_INVALIDARG);
}

TEST(Brushes, RadialGradientWithAnOffsetOrigin) {
  dib_target t(41, 41);
  auto s = stops(t.target.get(), 0xFFFFFFFF, 0xFF000000);
  ptr<ID2D1RadialGradientBrush> centred, offset;
  // 20.5 is the middle of pixel 20, so that pixel sits exactly at the centre. Pixel 30 is 10 of 20
  // away in x and pixel 25 is 5 of 10 away in y, both halfway.
  ASSERT_EQ(t.target->CreateRadialGradientBrush(D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES{{20.5f, 20.5f}, {0, 0}, 20, 10},
                                                s.get(), centred.out()),
            S_OK);
  // The origin moves 10 to the right, to x = 30.5, the middle of pixel 30, while the circle itself
  // stays where it was.
  ASSERT_EQ(t.target->CreateRadialGradientBrush(D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES{{20.5f, 20.5f}, {10, 0}, 20, 20},
                                                s.get(), offset.out()),
            S_OK);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->FillRectangle(D2D1_RECT_F{0, 0, 41, 41}, centred.get()); }), S_OK);
  EXPECT_TRUE(near_pixel(t.pixel(20, 20), 0xFFFFFFFF, 8)) << "the centre takes the first stop";
  EXPECT_TRUE(near_pixel(t.pixel(30, 20), 0xFF808080, 8)) << "half the x radius";
  EXPECT_TRUE(near_pixel(t.pixel(20, 25), 0xFF808080, 8)) << "half the y radius: an ellipse";
  EXPECT_EQ(t.pixel(0, 0), 0xFF000000u) << "outside: the last stop";
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->FillRectangle(D2D1_RECT_F{0, 0, 41, 41}, offset.get()); }), S_OK);
  EXPECT_TRUE(near_pixel(t.pixel(30, 20), 0xFFFFFFFF, 8)) << "the first stop sits at the origin";
  // The gradient is grey, so the low byte alone gives the brightness. Measured from the origin to
  // the circle's left edge, 30 units away, pixel 25 is at 5 / 30 and pixel 15 at 15 / 30.
  uint32_t left = t.pixel(15, 20) & 0xFF, right = t.pixel(25, 20) & 0xFF;
  EXPECT_GT(right, left) << "brighter towards the origin";
}

TEST(Brushes, BitmapBrushRepeatsOrExtendsAndFollowsItsTransform) {
  dib_target t(8, 2);
  uint32_t pixels[2] = {0xFFFF0000, 0xFF0000FF};
  ptr<ID2D1Bitmap> bitmap;
  D2D1_BITMAP_PROPERTIES p{{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED}, 96, 96};
  ASSERT_EQ(t.target->CreateBitmap(D2D1_SIZE_U{2, 1}, pixels, 8, &p, bitmap.out()), S_OK);
  for (auto mode : {D2D1_EXTEND_MODE_WRAP, D2D1_EXTEND_MODE_CLAMP}) {
    SCOPED_TRACE(mode);
    ptr<ID2D1BitmapBrush> b;
    ASSERT_EQ(t.target->CreateBitmapBrush(bitmap.get(),
                                          D2D1_BITMAP_BRUSH_PROPERTIES{mode, mode, D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR},
                                          b.out()),
              S_OK);
    // Texel 0 now lies at x = 1, so pixel x samples brush position x - 1. Pixel 0 falls before the
    // bitmap: wrapping takes the blue texel, clamping the red one.
    b->SetTransform(D2D1_MATRIX_3X2_F{1, 0, 0, 1, 1, 0});
    EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) {
                // Removes what the previous extend mode painted, so each pass is judged on its own
                // pixels.
                rt->Clear();
                rt->FillRectangle(D2D1_RECT_F{0, 0, 8, 1}, b.get());
              }),
              S_OK);
    bool wrap = mode == D2D1_EXTEND_MODE_WRAP;
    EXPECT_EQ(t.pixel(0, 0), wrap ? 0xFF0000FFu : 0xFFFF0000u);
    EXPECT_EQ(t.pixel(1, 0), 0xFFFF0000u) << "moved right by one";
    EXPECT_EQ(t.pixel(2, 0), 0xFF0000FFu);
    // Brush position 2 is just past the two texels: wrapping starts again at red, clamping holds
    // the last blue. Pixel 7, at position 6, follows the same rule.
    EXPECT_EQ(t.pixel(3, 0), wrap ? 0xFFFF0000u : 0xFF0000FFu);
    EXPECT_EQ(t.pixel(7, 0), wrap ? 0xFFFF0000u : 0xFF0000FFu);
  }
}

TEST(Brushes, BitmapBrushOpacityAppliesToItsPixels) {
  dib_target t(2, 1);
  uint32_t pixel = 0xFFFF0000;
  ptr<ID2D1Bitmap> bitmap;
  D2D1_BITMAP_PROPERTIES p{{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED}, 96, 96};
  ASSERT_EQ(t.target->CreateBitmap(D2D1_SIZE_U{1, 1}, &pixel, 4, &p, bitmap.out()), S_OK);
  ptr<ID2D1BitmapBrush> b;
  D2D1_BITMAP_BRUSH_PROPERTIES modes{D2D1_EXTEND_MODE_WRAP, D2D1_EXTEND_MODE_WRAP,
                                     D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR};
  // Opacity and an identity transform are given at creation here, instead of through the setters.
  D2D1_BRUSH_PROPERTIES half{0.5f, {1, 0, 0, 1, 0, 0}};
  ASSERT_EQ(t.target->CreateBitmapBrush(bitmap.get(), modes, half, b.out()), S_OK);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->FillRectangle(D2D1_RECT_F{0, 0, 2, 1}, b.get()); }), S_OK);
  // Pixel 1 lies beyond the one-texel bitmap, so this checks the opacity on a wrapped copy: red
  // and alpha both halve to about 0x80.
  EXPECT_TRUE(near_pixel(t.pixel(1, 0), 0x80800000));
}

}  // namespace
