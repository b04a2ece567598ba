// Clips and layers by their pixels: aliased axis-aligned clips on whole pixels (and the
// bounds of a rotated one), layers with opacity, a geometric mask and an opacity brush,
// Clear inside a clip, and pops that must match their pushes.
#include "winapi/d2d/d2d_fixture.h"

using namespace d2d_test;

namespace {

// The content bounds reach 1e9 both ways and so cut nothing off, which leaves the opacity, the
// mask and the brush as the things that can change a pixel. A null mask or brush leaves that part
// out.
D2D1_LAYER_PARAMETERS layer_parameters(float opacity, ID2D1Geometry* mask = nullptr, ID2D1Brush* opacity_brush = nullptr) {
  return {{-1e9f, -1e9f, 1e9f, 1e9f}, mask, D2D1_ANTIALIAS_MODE_PER_PRIMITIVE, {1, 0, 0, 1, 0, 0}, opacity,
          opacity_brush, D2D1_LAYER_OPTIONS_NONE};
}

TEST(Layers, AliasedClipsCoverWholePixels) {
  dib_target t(10, 10);
  auto b = t.brush(red);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) {
              // A pixel is in when its centre is. Column 2 (centre 2.5) passes the left edge at
              // 2.4, while row 2 (also 2.5) misses the top at 2.6. Column 6 has its centre exactly
              // on the right edge, 6.5, and stays out; row 7 (7.5) falls just past 7.49.
              rt->PushAxisAlignedClip(D2D1_RECT_F{2.4f, 2.6f, 6.5f, 7.49f}, D2D1_ANTIALIAS_MODE_ALIASED);
              rt->FillRectangle(D2D1_RECT_F{0, 0, 10, 10}, b.get());
              rt->PopAxisAlignedClip();
            }),
            S_OK);
  RECT ink = t.ink();
  // Pixels whose centres lie inside: columns 2 to 5, rows 3 to 6, all fully painted.
  EXPECT_EQ(ink.left, 2);
  // The ink rectangle is inclusive: right and bottom name the last painted column and row, not one
  // past them.
  EXPECT_EQ(ink.right, 5);
  EXPECT_EQ(ink.top, 3);
  EXPECT_EQ(ink.bottom, 6);
  EXPECT_EQ(t.pixel(2, 3), red);
  EXPECT_EQ(t.pixel(5, 6), red);
}

TEST(Layers, ARotatedClipIsItsBoundingBox) {
  dib_target t(20, 20);
  auto b = t.brush(red);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) {
              D2D1_MATRIX_3X2_F turn;
              D2D1MakeRotateMatrix(45, {10, 10}, &turn);
              rt->SetTransform(turn);
              rt->PushAxisAlignedClip(D2D1_RECT_F{6, 6, 14, 14}, D2D1_ANTIALIAS_MODE_ALIASED);
              // The clip was fixed with the transform in force at its push, so going back to
              // identity here changes only the fill that follows.
              rt->SetTransform(D2D1_MATRIX_3X2_F{1, 0, 0, 1, 0, 0});
              rt->FillRectangle(D2D1_RECT_F{0, 0, 20, 20}, b.get());
              rt->PopAxisAlignedClip();
            }),
            S_OK);
  RECT ink = t.ink();
  EXPECT_EQ(ink.left, 4);  // 10 - 4 * sqrt(2), rounded to pixel centres
  // The right edge is 10 + 4 * sqrt(2), about 15.66: the centre 15.5 is inside and 16.5 is not.
  EXPECT_EQ(ink.right, 15);
  EXPECT_EQ(t.pixel(4, 4), red) << "a corner of the box, outside the rotated square";
}

TEST(Layers, ClearKeepsToTheClip) {
  dib_target t(10, 10);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) {
              rt->Clear(color(0xFF0000FF));
              rt->PushAxisAlignedClip(D2D1_RECT_F{0, 0, 5, 10}, D2D1_ANTIALIAS_MODE_ALIASED);
              // The colour is given with straight alpha and stored premultiplied, so half red
              // becomes 0x80800000. Blending it over the opaque blue would have kept the alpha at
              // 0xFF.
              rt->Clear(color(0x80FF0000));
              rt->PopAxisAlignedClip();
            }),
            S_OK);
  EXPECT_TRUE(near_pixel(t.pixel(2, 2), 0x80800000)) << "cleared, not blended";
  EXPECT_EQ(t.pixel(7, 2), 0xFF0000FFu);
}

TEST(Layers, OpacityAppliesToTheLayerAsAWhole) {
  dib_target t(10, 10);
  auto b = t.brush(red);
  ptr<ID2D1Layer> layer;
  ASSERT_EQ(t.target->CreateLayer(D2D1_SIZE_F{10, 10}, layer.out()), S_OK);
  EXPECT_EQ(layer->GetSize().width, 10.0f);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) {
              // The fills overlap in columns 4 and 5. Opacity applied to each fill separately
              // would give 0.75 alpha there (about 0xC0) instead of the 0x80 found everywhere
              // else.
              rt->PushLayer(layer_parameters(0.5f), layer.get());
              // Overlapping fills inside the layer: the overlap is not darker.
              rt->FillRectangle(D2D1_RECT_F{0, 0, 6, 10}, b.get());
              rt->FillRectangle(D2D1_RECT_F{4, 0, 10, 10}, b.get());
              rt->PopLayer();
            }),
            S_OK);
  EXPECT_TRUE(near_pixel(t.pixel(2, 5), 0x80800000));
  EXPECT_TRUE(near_pixel(t.pixel(5, 5), 0x80800000));
}

TEST(Layers, AGeometricMaskClipsToTheShape) {
  dib_target t(20, 20);
  auto b = t.brush(red);
  ptr<ID2D1PathGeometry> triangle;
  ASSERT_EQ(t.factory->CreatePathGeometry(triangle.out()), S_OK);
  ptr<ID2D1GeometrySink> sink;
  ASSERT_EQ(triangle->Open(sink.out()), S_OK);
  sink->BeginFigure({0, 0}, D2D1_FIGURE_BEGIN_FILLED);
  D2D1_POINT_2F p[2] = {{20, 0}, {0, 20}};
  sink->AddLines(p, 2);
  sink->EndFigure(D2D1_FIGURE_END_CLOSED);
  ASSERT_EQ(sink->Close(), S_OK);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) {
              // PushLayer takes a null layer, so the mask needs no layer object of its own.
              rt->PushLayer(layer_parameters(1, triangle.get()), nullptr);
              rt->FillRectangle(D2D1_RECT_F{0, 0, 20, 20}, b.get());
              rt->PopLayer();
            }),
            S_OK);
  // The slanted side runs along x + y = 20. The centre of pixel (3, 3) sums to 7 and is inside;
  // that of (16, 16) sums to 33 and is outside.
  EXPECT_EQ(t.pixel(3, 3), red);
  EXPECT_EQ(t.pixel(16, 16), 0u);
}

TEST(Layers, AnOpacityBrushMasksByItsAlpha) {
  dib_target t(10, 1);
  auto b = t.brush(red);
  ptr<ID2D1LinearGradientBrush> fade;
  // Only the alpha of the stops counts: their black does not tint the red drawn through them.
  D2D1_GRADIENT_STOP s[2] = {{0, color(0xFF000000)}, {1, color(0x00000000)}};
  ptr<ID2D1GradientStopCollection> stops;
  ASSERT_EQ(t.target->CreateGradientStopCollection(s, 2, D2D1_GAMMA_2_2, D2D1_EXTEND_MODE_CLAMP, stops.out()), S_OK);
  ASSERT_EQ(t.target->CreateLinearGradientBrush(D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES{{0, 0}, {10, 0}}, stops.get(),
                                                fade.out()),
            S_OK);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) {
              rt->PushLayer(layer_parameters(1, nullptr, fade.get()), nullptr);
              rt->FillRectangle(D2D1_RECT_F{0, 0, 10, 1}, b.get());
              rt->PopLayer();
            }),
            S_OK);
  EXPECT_GT(t.pixel(0, 0) >> 24, 0xE0u);
  // The centre of pixel 5 is at 5.5, where the fade has 0.45 of its alpha left, about 0x73; the
  // tolerance of 12 takes in the small difference. The ends, at 0.5 and 9.5, come to about 0xF2
  // and 0x0D.
  EXPECT_TRUE(near_pixel(t.pixel(5, 0), 0x75750000, 12));
  EXPECT_LT(t.pixel(9, 0) >> 24, 0x20u);
}

TEST(Layers, PopsMustMatchTheirPushesInKindAndOrder) {
  dib_target t(4, 4);
  EXPECT_EQ(t.draw([](ID2D1RenderTarget* rt) { rt->PopAxisAlignedClip(); }), D2DERR_POP_CALL_DID_NOT_MATCH_PUSH);
  // A pop exists to match here, but of the other kind.
  EXPECT_EQ(t.draw([](ID2D1RenderTarget* rt) {
              rt->PushLayer(layer_parameters(1), nullptr);
              rt->PopAxisAlignedClip();
            }),
            D2DERR_POP_CALL_DID_NOT_MATCH_PUSH);
  EXPECT_EQ(t.draw([](ID2D1RenderTarget* rt) {
              rt->PushLayer(layer_parameters(0.5f), nullptr);
              rt->PushAxisAlignedClip(D2D1_RECT_F{0, 0, 2, 2}, D2D1_ANTIALIAS_MODE_ALIASED);
              rt->PopAxisAlignedClip();
              rt->PopLayer();
            }),
            S_OK);
  // A layer of another target's device.
  dib_target other(4, 4);
  ptr<ID2D1Layer> foreign;
  ASSERT_EQ(other.target->CreateLayer(foreign.out()), S_OK);
  // The layer is also never popped, yet the answer is the foreign resource and not the unbalanced
  // push, because the first failure is the one reported.
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) { rt->PushLayer(layer_parameters(1), foreign.get()); }),
            D2DERR_WRONG_RESOURCE_DOMAIN);
}

}  // namespace
