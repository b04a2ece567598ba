// DrawImage's composite modes and the Blend effect against pixman composing the same
// premultiplied pixel pairs: every value of one channel (the columns) against sampled alphas of
// both sides (the rows), within a tolerance per family; then which modes reach outside the
// drawn image, and the modes the layer refuses.

#include <algorithm>
#include <vector>

#include "d2d1effects.h"
#include "support/pixel_pairs.h"
#include "winapi/d2d/d2d_fixture.h"

using namespace d2d_test;

namespace {

// The first two tests lay a table of source and destination pixels over a target of the same size,
// let Direct2D combine them and compare every pixel with pixman's answer for the matching
// operator. DrawImage takes its destination from the target itself, so the target is refilled
// before each mode; the Blend effect takes both sides as input bitmaps, so there the target is
// only cleared. The remaining tests use plain squares to check what happens outside the image and
// which modes make EndDraw fail.
const D2D1_BITMAP_PROPERTIES pair_format{{DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED}, 96, 96};
using pixel_pairs::columns;
using pixel_pairs::pixels;
using pixel_pairs::rows;

ptr<ID2D1Bitmap> bitmap(dib_target& t, const std::vector<uint32_t>& words) {
  ptr<ID2D1Bitmap> b;
  // words must hold columns x rows pixels, row after row without padding, since the pitch is
  // exactly columns x 4 bytes.
  EXPECT_EQ(t.target->CreateBitmap(D2D1_SIZE_U{columns, rows}, words.data(), columns * 4, &pair_format, b.out()),
            S_OK);
  return b;
}

// The largest channel difference from pixman over the table; the first pixel beyond the
// tolerance is reported.
int compare(const dib_target& t, pixman_op_t op, int tolerance, const char* name) {
  // The lambda hands over the drawn pixels by coordinate, so pixel (x, y) of the target must still
  // hold the pair at (x, y) of the table.
  pixel_pairs::comparison c = pixel_pairs::compare(op, tolerance, [&](int x, int y) { return t.pixel(x, y); });
  // A negative x means that no pixel went beyond the tolerance.
  if (c.x >= 0)
    ADD_FAILURE() << name << " at " << c.x << "," << c.y << ": " << near_pixel(c.actual, c.expected, tolerance).message();
  // Returned even when everything is within tolerance, so that the callers can report how close
  // the modes came.
  return c.largest;
}

struct mode_case {
  const char* name;
  // A plain integer because the table of one test holds composite modes and that of the other
  // blend modes; each test casts it back to its own enum.
  UINT32 mode;
  pixman_op_t op;
  int tolerance;
};

TEST(CompositeModes, DrawImageComposesAsPixmanDoes) {
  // Both copy modes map to the same pixman operator because the source covers the whole target
  // here. They differ only outside the image, which a later test checks.
  const mode_case cases[] = {
      {"source-over", D2D1_COMPOSITE_MODE_SOURCE_OVER, PIXMAN_OP_OVER, 1},
      {"destination-over", D2D1_COMPOSITE_MODE_DESTINATION_OVER, PIXMAN_OP_OVER_REVERSE, 1},
      {"source-in", D2D1_COMPOSITE_MODE_SOURCE_IN, PIXMAN_OP_IN, 1},
      {"destination-in", D2D1_COMPOSITE_MODE_DESTINATION_IN, PIXMAN_OP_IN_REVERSE, 1},
      {"source-out", D2D1_COMPOSITE_MODE_SOURCE_OUT, PIXMAN_OP_OUT, 1},
      {"destination-out", D2D1_COMPOSITE_MODE_DESTINATION_OUT, PIXMAN_OP_OUT_REVERSE, 1},
      {"source-atop", D2D1_COMPOSITE_MODE_SOURCE_ATOP, PIXMAN_OP_ATOP, 1},
      {"destination-atop", D2D1_COMPOSITE_MODE_DESTINATION_ATOP, PIXMAN_OP_ATOP_REVERSE, 1},
      {"xor", D2D1_COMPOSITE_MODE_XOR, PIXMAN_OP_XOR, 1},
      {"plus", D2D1_COMPOSITE_MODE_PLUS, PIXMAN_OP_ADD, 1},
      {"source-copy", D2D1_COMPOSITE_MODE_SOURCE_COPY, PIXMAN_OP_SRC, 1},
      {"bounded-source-copy", D2D1_COMPOSITE_MODE_BOUNDED_SOURCE_COPY, PIXMAN_OP_SRC, 1},
  };
  dib_target t(columns, rows);
  std::vector<uint32_t> destination = pixels(false);
  int most = 0;
  for (const mode_case& c : cases) {
    // The previous mode has overwritten the target, so the destination pixels are written back
    // into the DIB, before the session begins.
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x) t.set_pixel(x, y, destination[size_t(y) * columns + x]);
    ptr<ID2D1Bitmap> source = bitmap(t, pixels(true));
    EXPECT_EQ(t.draw([&](ID2D1RenderTarget*) {
      // Without an offset or image rectangle the whole source lands at the origin, pixel on pixel,
      // and nearest neighbour keeps filtering from altering the values being compared.
      t.context->DrawImage(source.get(), nullptr, nullptr, D2D1_INTERPOLATION_MODE_NEAREST_NEIGHBOR,
                           D2D1_COMPOSITE_MODE(c.mode));
    }), S_OK) << c.name;
    most = std::max(most, compare(t, c.op, c.tolerance, c.name));
  }
  pixel_pairs::report_largest("porter-duff", most);
}

TEST(CompositeModes, BlendEffectBlendsItsSourceOntoItsDestinationAsPixmanDoes) {
  const mode_case cases[] = {
      {"multiply", D2D1_BLEND_MODE_MULTIPLY, PIXMAN_OP_MULTIPLY, 2},
      {"screen", D2D1_BLEND_MODE_SCREEN, PIXMAN_OP_SCREEN, 2},
      {"overlay", D2D1_BLEND_MODE_OVERLAY, PIXMAN_OP_OVERLAY, 2},
      {"darken", D2D1_BLEND_MODE_DARKEN, PIXMAN_OP_DARKEN, 2},
      {"lighten", D2D1_BLEND_MODE_LIGHTEN, PIXMAN_OP_LIGHTEN, 2},
      {"color-dodge", D2D1_BLEND_MODE_COLOR_DODGE, PIXMAN_OP_COLOR_DODGE, 2},
      {"color-burn", D2D1_BLEND_MODE_COLOR_BURN, PIXMAN_OP_COLOR_BURN, 2},
      {"hard-light", D2D1_BLEND_MODE_HARD_LIGHT, PIXMAN_OP_HARD_LIGHT, 2},
      {"difference", D2D1_BLEND_MODE_DIFFERENCE, PIXMAN_OP_DIFFERENCE, 2},
      {"exclusion", D2D1_BLEND_MODE_EXCLUSION, PIXMAN_OP_EXCLUSION, 2},
      {"soft-light", D2D1_BLEND_MODE_SOFT_LIGHT, PIXMAN_OP_SOFT_LIGHT, 3},
      {"hue", D2D1_BLEND_MODE_HUE, PIXMAN_OP_HSL_HUE, 3},
      {"saturation", D2D1_BLEND_MODE_SATURATION, PIXMAN_OP_HSL_SATURATION, 3},
      {"color", D2D1_BLEND_MODE_COLOR, PIXMAN_OP_HSL_COLOR, 3},
      {"luminosity", D2D1_BLEND_MODE_LUMINOSITY, PIXMAN_OP_HSL_LUMINOSITY, 3},
  };
  dib_target t(columns, rows);
  // The effect reads these two without changing them, so one pair serves all the modes.
  ptr<ID2D1Bitmap> below = bitmap(t, pixels(false)), above = bitmap(t, pixels(true));
  int separable = 0, others = 0;
  for (const mode_case& c : cases) {
    // A fresh effect for each mode, so no property or input carries over from the one before.
    ptr<ID2D1Effect> blend;
    ASSERT_EQ(t.context->CreateEffect(CLSID_D2D1Blend, blend.out()), S_OK);
    // Input 0 is the destination and input 1 the source. Swapping them would break the modes that
    // treat the sides differently, such as overlay and hard light.
    blend->SetInput(0, below.get());
    blend->SetInput(1, above.get());
    ASSERT_EQ(blend->SetValue(D2D1_BLEND_PROP_MODE, D2D1_BLEND_MODE(c.mode)), S_OK);
    ptr<ID2D1Image> out;
    blend->GetOutput(out.out());
    EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) {
      D2D1_COLOR_F clear{0, 0, 0, 0};
      // Over a transparent target, source-over leaves the effect's output as it is, so the target
      // then holds the blend result alone.
      rt->Clear(&clear);
      t.context->DrawImage(out.get(), nullptr, nullptr, D2D1_INTERPOLATION_MODE_NEAREST_NEIGHBOR,
                           D2D1_COMPOSITE_MODE_SOURCE_OVER);
    }), S_OK) << c.name;
    // The tolerance also picks the group: 2 goes to the separable figure, 3 to the other. Changing
    // a mode's tolerance can therefore move it to the other report.
    int& most = c.tolerance == 2 ? separable : others;
    most = std::max(most, compare(t, c.op, c.tolerance, c.name));
  }
  pixel_pairs::report_largest("separable", separable);
  pixel_pairs::report_largest("soft-light-and-non-separable", others);
}

// A 4 x 4 opaque blue image drawn at (2, 2) over an 8 x 8 red target: the pixel inside it
// and one outside.
TEST(CompositeModes, UnboundedModesChangeTheTargetOutsideTheImage) {
  struct reach_case {
    const char* name;
    D2D1_COMPOSITE_MODE mode;
    uint32_t inside, outside;
  };
  // Outside the image the source counts as transparent. Source-over and xor then keep the red,
  // while source-in and destination-in multiply by a zero alpha and clear it. Inside, both sides
  // are opaque, so source-out and xor leave nothing.
  const reach_case cases[] = {
      {"source-over", D2D1_COMPOSITE_MODE_SOURCE_OVER, blue, red},
      {"source-in", D2D1_COMPOSITE_MODE_SOURCE_IN, blue, transparent},
      {"destination-in", D2D1_COMPOSITE_MODE_DESTINATION_IN, red, transparent},
      {"source-out", D2D1_COMPOSITE_MODE_SOURCE_OUT, transparent, transparent},
      {"destination-atop", D2D1_COMPOSITE_MODE_DESTINATION_ATOP, red, transparent},
      {"source-copy", D2D1_COMPOSITE_MODE_SOURCE_COPY, blue, transparent},
      {"bounded-source-copy", D2D1_COMPOSITE_MODE_BOUNDED_SOURCE_COPY, blue, red},
      {"xor", D2D1_COMPOSITE_MODE_XOR, transparent, red},
  };
  dib_target t(8, 8);
  // 16 pixels make the 4 x 4 image, with a pitch of 4 pixels x 4 bytes = 16.
  std::vector<uint32_t> square(16, blue);
  ptr<ID2D1Bitmap> image;
  ASSERT_EQ(t.target->CreateBitmap(D2D1_SIZE_U{4, 4}, square.data(), 16, &pair_format, image.out()), S_OK);
  for (const reach_case& c : cases) {
    EXPECT_EQ(t.draw([&](ID2D1RenderTarget* rt) {
      // Some modes clear the target even outside the image, so the red has to be restored for each
      // case.
      D2D1_COLOR_F back = color(red);
      rt->Clear(&back);
      D2D1_POINT_2F at{2, 2};
      t.context->DrawImage(image.get(), &at, nullptr, D2D1_INTERPOLATION_MODE_NEAREST_NEIGHBOR, c.mode);
    }), S_OK) << c.name;
    // The image covers 2 to 5 in both directions, so (3, 3) is inside it and (7, 0) is outside.
    EXPECT_EQ(t.pixel(3, 3), c.inside) << c.name;
    EXPECT_EQ(t.pixel(7, 0), c.outside) << c.name;
  }
}

TEST(CompositeModes, ModesTheLayerDoesNotRenderFailTheDraw) {
  dib_target t(4, 4);
  std::vector<uint32_t> square(16, blue);
  ptr<ID2D1Bitmap> image;
  ASSERT_EQ(t.target->CreateBitmap(D2D1_SIZE_U{4, 4}, square.data(), 16, &pair_format, image.out()), S_OK);
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget*) {
    // DrawImage returns nothing, so the refused mode is seen as EndDraw's result.
    t.context->DrawImage(image.get(), nullptr, nullptr, D2D1_INTERPOLATION_MODE_LINEAR, D2D1_COMPOSITE_MODE(12));
  }), E_INVALIDARG);
  ptr<ID2D1Effect> blend;
  ASSERT_EQ(t.context->CreateEffect(CLSID_D2D1Blend, blend.out()), S_OK);
  blend->SetInput(0, image.get());
  // One bitmap serves as both inputs, since the draw should fail whatever the pixels are.
  blend->SetInput(1, image.get());
  // Setting the mode succeeds; the refusal comes only when the effect's output is drawn.
  ASSERT_EQ(blend->SetValue(D2D1_BLEND_PROP_MODE, UINT32(4)), S_OK);  // dissolve
  ptr<ID2D1Image> out;
  blend->GetOutput(out.out());
  EXPECT_EQ(t.draw([&](ID2D1RenderTarget*) { t.context->DrawImage(out.get()); }), E_INVALIDARG);
}

}  // namespace
