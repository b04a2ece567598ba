// Effects by their pixels, drawn from an offscreen target as the engine's filter layers do:
// Gaussian blur with hard borders, its bounded cost, colour matrix, hue rotation, saturation,
// the drop shadow (shadow, 2D affine transform, source-over composite), and graphs that are
// incomplete or would be cyclic.

#include <utility>
#include <vector>

#include "d2d1effects.h"
#include "winapi/d2d/d2d_fixture.h"
#include "support/thread_cpu_time.h"

using namespace d2d_test;

namespace {

// An offscreen target of the size cleared to a background with one rectangle filled, whose
// bitmap feeds the effects.
struct offscreen {
  ptr<ID2D1BitmapRenderTarget> target;
  ptr<ID2D1Bitmap> bitmap;

  // With the default rect and fill the FillRectangle covers no area, so the bitmap holds the plain
  // background.
  offscreen(dib_target& on, float width, float height, uint32_t background, D2D1_RECT_F rect = {},
            uint32_t fill = 0) {
    EXPECT_EQ(on.target->CreateCompatibleRenderTarget(D2D1_SIZE_F{width, height}, target.out()), S_OK);
    ptr<ID2D1SolidColorBrush> brush;
    D2D1_COLOR_F back = color(background), paint = color(fill);
    EXPECT_EQ(target->CreateSolidColorBrush(&paint, nullptr, brush.out()), S_OK);
    target->BeginDraw();
    target->Clear(&back);
    target->FillRectangle(rect, brush.get());
    // The session ends before the bitmap is fetched, so an effect that takes it as input reads
    // finished pixels.
    EXPECT_EQ(target->EndDraw(), S_OK);
    EXPECT_EQ(target->GetBitmap(bitmap.out()), S_OK);
  }
};

// Wires input 0, which is enough for effects with a single source. Graphs with more inputs set the
// others themselves.
ptr<ID2D1Effect> effect(dib_target& t, REFCLSID id, ID2D1Image* input) {
  ptr<ID2D1Effect> e;
  EXPECT_EQ(t.context->CreateEffect(id, e.out()), S_OK);
  e->SetInput(0, input);
  return e;
}

// GetOutput returns no status; the graph is put to work by DrawImage inside the session. A graph
// that cannot be evaluated therefore shows in the result handed back by t.draw.
HRESULT draw_effect(dib_target& t, ID2D1Effect* e, D2D1_POINT_2F at = {0, 0}) {
  ptr<ID2D1Image> out;
  e->GetOutput(out.out());
  return t.draw([&](ID2D1RenderTarget*) { t.context->DrawImage(out.get(), at); });
}

TEST(Effects, BlurWithHardBordersKeepsAnOpaqueAreaOpaque) {
  dib_target t(100, 60);
  // The left half is black and the right half white, so the single step lies at x = 50.
  offscreen source(t, 100, 60, 0xFFFFFFFF, {0, 0, 50, 60}, 0xFF000000);
  auto blur = effect(t, CLSID_D2D1GaussianBlur, source.bitmap.get());
  ASSERT_EQ(blur->SetValue(D2D1_GAUSSIANBLUR_PROP_STANDARD_DEVIATION, 4.0f), S_OK);
  ASSERT_EQ(blur->SetValue(D2D1_GAUSSIANBLUR_PROP_BORDER_MODE, D2D1_BORDER_MODE_HARD), S_OK);
  EXPECT_EQ(draw_effect(t, blur.get()), S_OK);
  // A soft border would mix in transparent black from outside the bitmap and pull the alpha in row
  // 0 below 0xFF.
  for (int x : {0, 10, 99}) EXPECT_EQ(t.pixel(x, 0) >> 24, 0xFFu) << "opaque at the edge " << x;
  // Both this pixel and x = 90 lie about 40 pixels from the step, ten times the deviation of 4,
  // where the blur adds nothing visible.
  EXPECT_EQ(t.pixel(10, 30), 0xFF000000u) << "far from the step: unchanged";
  EXPECT_EQ(t.pixel(90, 30), 0xFFFFFFFFu);
  // The low byte is blue, 0 on the black side and 0xFF on the white. At the step about half of
  // each side mixes in, so a value around 0x80 is expected, with room for approximations of the
  // Gaussian.
  uint32_t at_step = t.pixel(50, 30) & 0xFF;
  EXPECT_GT(at_step, 0x50u);
  EXPECT_LT(at_step, 0xB0u) << "the step is blurred";
  // Pixel 46 lies about one deviation inside the black half: some white has reached it, but less
  // than at the step.
  uint32_t near = t.pixel(46, 30) & 0xFF;
  EXPECT_GT(near, 0u);
  EXPECT_LT(near, at_step);
}

TEST(Effects, AHugeDeviationCostsNoMoreThanTheArea) {
  dib_target t(200, 200);
  offscreen source(t, 200, 200, 0, {0, 0, 100, 200}, 0xFFFF0000);
  auto blur = effect(t, CLSID_D2D1GaussianBlur, source.bitmap.get());
  ASSERT_EQ(blur->SetValue(D2D1_GAUSSIANBLUR_PROP_BORDER_MODE, D2D1_BORDER_MODE_HARD), S_OK);
  // SetValue must accept even the infinite, NaN and negative deviations, and the draw must still
  // succeed. Pixels are not compared here, just the result and the cost. Work that grew with the
  // deviation would not end for 1e30.
  for (float deviation : {1e4f, 1e30f, INFINITY, NAN, -5.0f}) {
    ASSERT_EQ(blur->SetValue(D2D1_GAUSSIANBLUR_PROP_STANDARD_DEVIATION, deviation), S_OK);
    // Measured as CPU time of this thread, so waiting for a busy machine does not count against
    // the 2 seconds.
    double start = test_support::thread_cpu_seconds();
    EXPECT_EQ(draw_effect(t, blur.get()), S_OK) << deviation;
    EXPECT_LT(test_support::thread_cpu_seconds() - start, 2.0) << deviation;
  }
}

// A small drawing in a large transparent input blurs alike wherever it sits (the passes cover
// only what its ink reaches), mirror-symmetric about its centre and spread as far as the reach.
TEST(Effects, ABlurOfASmallDrawingIsTheSameWhereverItSits) {
  // The window runs from 20 pixels before the square's corner to 29 after it, which leaves a
  // margin of 20 on both sides of the 10-pixel square.
  constexpr int size = 10, from = -20, to = 30;
  for (auto mode : {D2D1_BORDER_MODE_SOFT, D2D1_BORDER_MODE_HARD}) {
    std::vector<std::vector<uint32_t>> windows;
    // Both places keep the whole window inside the 120-pixel surface: 25 gives 5 to 54, 75 gives
    // 55 to 104 and 60 gives 40 to 89.
    for (auto [x, y] : {std::pair{25, 25}, {75, 60}}) {
      SCOPED_TRACE(std::to_string(int(mode)) + " at " + std::to_string(x) + "," + std::to_string(y));
      dib_target t(120, 120);
      offscreen source(t, 120, 120, 0, {float(x), float(y), float(x + size), float(y + size)}, 0xFF0000FF);
      auto blur = effect(t, CLSID_D2D1GaussianBlur, source.bitmap.get());
      ASSERT_EQ(blur->SetValue(D2D1_GAUSSIANBLUR_PROP_STANDARD_DEVIATION, 6.0f), S_OK);
      ASSERT_EQ(blur->SetValue(D2D1_GAUSSIANBLUR_PROP_BORDER_MODE, mode), S_OK);
      ASSERT_EQ(draw_effect(t, blur.get()), S_OK);
      std::vector<uint32_t> window;
      for (int dy = from; dy < to; ++dy)
        for (int dx = from; dx < to; ++dx) window.push_back(t.pixel(x + dx, y + dy));
      // The pairs lie equally far outside opposite edges: d = 0 compares x - 1 with x + 10, and d
      // = 19 compares x - 20 with x + 29.
      for (int d = 0; d < -from; ++d) {
        EXPECT_EQ(t.pixel(x - 1 - d, y + 5), t.pixel(x + size + d, y + 5)) << "mirrored across, " << d << " out";
        EXPECT_EQ(t.pixel(x + 5, y - 1 - d), t.pixel(x + 5, y + size + d)) << "mirrored down, " << d << " out";
      }
      // Twelve pixels is two deviations of 6, so some alpha must have arrived there.
      EXPECT_NE(t.pixel(x - 12, y + 5) >> 24, 0u) << "spread by the blur";
      windows.push_back(std::move(window));
    }
    // Compared as a bool so that a failure does not print 2500 pixels from each window.
    EXPECT_TRUE(windows[0] == windows[1]) << "mode " << int(mode);
  }
}

// Expected pixels are premultiplied, the input colour is straight. Red has a luminance weight of
// 0.213: without saturation that gives 0.213 * 0x80 = 0x1B in each channel. Turning the hue by 180
// degrees gives red 2 * 0.213 - 1, cut to 0, and green and blue 0.426, which is 0x36 after
// premultiplying.
TEST(Effects, ColourMatrixHueAndSaturationWorkOnStraightColour) {
  dib_target t(4, 1);
  offscreen source(t, 4, 1, 0x80FF0000);
  struct {
    const char* name;
    const CLSID* id;
    void (*set)(ID2D1Effect*);
    uint32_t expected;
  } cases[] = {
      {"invert", &CLSID_D2D1ColorMatrix,
       [](ID2D1Effect* e) {
         // The last row is the offset added after the multiplication. Red (1, 0, 0) becomes (0, 1,
         // 1) with alpha kept, and premultiplying by 0x80 gives 0x80008080. Applied to
         // premultiplied values, the red channel would end near one half instead of 0.
         D2D1_MATRIX_5X4_F invert{{{-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}, {1, 1, 1, 0}}};
         e->SetValue(D2D1_COLORMATRIX_PROP_COLOR_MATRIX, invert);
       },
       0x80008080},
      {"hue 180 degrees", &CLSID_D2D1HueRotation, [](ID2D1Effect* e) { e->SetValue(D2D1_HUEROTATION_PROP_ANGLE, 180.0f); },
       0x80003636},
      {"no saturation", &CLSID_D2D1Saturation, [](ID2D1Effect* e) { e->SetValue(D2D1_SATURATION_PROP_SATURATION, 0.0f); },
       0x801B1B1B},
      {"saturation clamped to 1", &CLSID_D2D1Saturation,
       [](ID2D1Effect* e) { e->SetValue(D2D1_SATURATION_PROP_SATURATION, 5.0f); }, 0x80800000},
  };
  for (const auto& c : cases) {
    auto e = effect(t, *c.id, source.bitmap.get());
    c.set(e.get());
    // Clearing to transparent keeps the previous case from showing through the half-transparent
    // result.
    t.draw([](ID2D1RenderTarget* rt) { rt->Clear(); });
    EXPECT_EQ(draw_effect(t, e.get()), S_OK) << c.name;
    EXPECT_TRUE(near_pixel(t.pixel(1, 0), c.expected, 3)) << c.name;
  }
}

TEST(Effects, DropShadowPutsAnOffsetCopyUnderTheContent) {
  dib_target t(40, 40);
  offscreen source(t, 40, 40, 0, {10, 10, 20, 20}, 0xFFFF0000);
  auto shadow = effect(t, CLSID_D2D1Shadow, source.bitmap.get());
  // No blur keeps the shadow's edges sharp, so single pixels can be compared exactly.
  ASSERT_EQ(shadow->SetValue(D2D1_SHADOW_PROP_BLUR_STANDARD_DEVIATION, 0.0f), S_OK);
  ASSERT_EQ(shadow->SetValue(D2D1_SHADOW_PROP_COLOR, D2D1_VECTOR_4F{0, 0, 0, 1}), S_OK);
  ptr<ID2D1Effect> move;
  ASSERT_EQ(t.context->CreateEffect(CLSID_D2D12DAffineTransform, move.out()), S_OK);
  move->SetInputEffect(0, shadow.get());
  ASSERT_EQ(move->SetValue(D2D1_2DAFFINETRANSFORM_PROP_TRANSFORM_MATRIX, D2D1_MATRIX_3X2_F{1, 0, 0, 1, 2, 3}), S_OK);
  ptr<ID2D1Effect> composite;
  ASSERT_EQ(t.context->CreateEffect(CLSID_D2D1Composite, composite.out()), S_OK);
  // Input 0 is the bottom layer and input 1 is composited over it, so the shadow has to go in
  // first.
  composite->SetInputEffect(0, move.get());
  composite->SetInput(1, source.bitmap.get());
  // The offset puts the content at x 15 to 24, y 10 to 19, and the shadow at x 17 to 26, y 13 to
  // 22. The pixels checked below are corners of these areas or lie just outside them.
  EXPECT_EQ(draw_effect(t, composite.get(), {5, 0}), S_OK);
  EXPECT_EQ(t.pixel(15, 10), 0xFFFF0000u) << "the content, moved 5 right by the offset";
  EXPECT_EQ(t.pixel(26, 22), 0xFF000000u) << "its shadow 2 right and 3 down";
  EXPECT_EQ(t.pixel(18, 22), 0xFF000000u);
  EXPECT_EQ(t.pixel(16, 22), 0u);
  EXPECT_EQ(t.pixel(16, 9), 0u);
  EXPECT_EQ(t.pixel(14, 12), 0u) << "the shadow does not reach left of the content";
}

TEST(Effects, IncompleteOrCyclicGraphsFailTheDraw) {
  dib_target t(4, 4);
  ptr<ID2D1Effect> lonely;
  ASSERT_EQ(t.context->CreateEffect(CLSID_D2D1GaussianBlur, lonely.out()), S_OK);
  EXPECT_EQ(draw_effect(t, lonely.get()), D2DERR_INVALID_GRAPH_CONFIGURATION);

  // An effect fed with its own output refuses it.
  ptr<ID2D1Image> own;
  lonely->GetOutput(own.out());
  // SetInput has no result, so the refusal is seen through the next draw, which fails just as it
  // did with no input set.
  lonely->SetInput(0, own.get());
  EXPECT_EQ(draw_effect(t, lonely.get()), D2DERR_INVALID_GRAPH_CONFIGURATION);

  ptr<ID2D1Effect> unknown;
  // An interface id serves as a class id under which no effect is registered.
  EXPECT_EQ(t.context->CreateEffect(IID_ID2D1Bitmap, unknown.out()), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(lonely->SetValue(7, 1.0f), D2DERR_INVALID_PROPERTY);
  // The typed SetValue passes the size of its argument along, so the 8 bytes of a double do not
  // match the 4 of the property.
  EXPECT_EQ(lonely->SetValue(D2D1_GAUSSIANBLUR_PROP_STANDARD_DEVIATION, 1.0), E_INVALIDARG) << "a double is not a float";
}

}  // namespace
