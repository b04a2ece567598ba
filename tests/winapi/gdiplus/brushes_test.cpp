// GDI+ brushes by their pixels: solid colours, line gradients with preset blends and wrap
// modes, path gradients over an ellipse and tiling textures.
#include <gtest/gtest.h>

#include "gdiplus_canvas.h"

using namespace Gdiplus;

namespace {

// Takes over the brush and deletes it, so the caller must not use it afterwards. A canvas starts
// as zeros, so after the fill its pixels show the brush alone.
void fill_all(GdiplusCanvas& canvas, GpBrush* brush) {
  EXPECT_EQ(GdipFillRectangleI(canvas.g, brush, 0, 0, GdiplusCanvas::size, GdiplusCanvas::size), Ok);
  GdipDeleteBrush(brush);
}

}  // namespace

TEST(GdiplusBrushes, SolidFillsKeepTheirColourAndType) {
  GpSolidFill* brush = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0x80FF0000, &brush), Ok);
  ARGB color = 0;
  BrushType type;
  EXPECT_EQ(GdipGetSolidFillColor(brush, &color), Ok);
  EXPECT_EQ(color, 0x80FF0000u);
  GdipGetBrushType(brush, &type);
  EXPECT_EQ(type, BrushTypeSolidColor);
  GdiplusCanvas canvas;
  fill_all(canvas, brush);
  // The brush colour has straight alpha and the canvas premultiplied: red 0xFF times alpha 0x80
  // over 0xFF gives 0x80.
  EXPECT_EQ(canvas.at(5, 5), 0x80800000u);
}

TEST(GdiplusBrushes, LineGradientsFollowTheirBlendWrapAndTransform) {
  const ARGB colors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  const REAL positions[] = {0, 0.5f, 1};
  struct Case {
    const char* name;
    REAL end_x;
    WrapMode wrap;
    REAL scale;
    int x;
    uint32_t expected;
  };
  // At x = 15 a line of length 10 is 5 past its end: clamping keeps the last colour, blue, while
  // tiling starts again and is at 0.5, green. Scale 2 stretches the line to 20, so x = 10 is
  // halfway, green again.
  const Case cases[] = {
      {"start", 20, WrapModeClamp, 1, 0, 0xFFFF0000},
      {"middle stop", 20, WrapModeClamp, 1, 10, 0xFF00FF00},
      {"clamped past the end", 10, WrapModeClamp, 1, 15, 0xFF0000FF},
      {"tiled past the end", 10, WrapModeTile, 1, 15, 0xFF00FF00},
      {"under the brush's transform", 10, WrapModeClamp, 2, 10, 0xFF00FF00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GpPointF from{0, 0}, to{c.end_x, 0};
    GpLineGradient* brush = nullptr;
    // The two colours and the tile mode given here are replaced by the setters below, so the
    // pixels depend on those.
    ASSERT_EQ(GdipCreateLineBrush(&from, &to, colors[0], colors[2], WrapModeTile, &brush), Ok);
    EXPECT_EQ(GdipSetLinePresetBlend(brush, colors, positions, 3), Ok);
    EXPECT_EQ(GdipSetLineWrapMode(brush, c.wrap), Ok);
    GpMatrix* m = nullptr;
    GdipCreateMatrix2(c.scale, 0, 0, 1, 0, 0, &m);
    EXPECT_EQ(GdipMultiplyLineTransform(brush, m, MatrixOrderPrepend), Ok);
    // Deleted before the fill, so the brush cannot rely on the caller's matrix.
    GdipDeleteMatrix(m);
    GdiplusCanvas canvas;
    fill_all(canvas, brush);
    // The line is horizontal, so the row makes no difference; the tolerance of 2 allows for
    // rounding.
    EXPECT_PRED3(near_color, canvas.at(c.x, 7), c.expected, 2);
  }
}

TEST(GdiplusBrushes, LineGradientsRefuseCoincidentPointsAndBadBlends) {
  GpPointF p{3, 3};
  // Starts non-null so that the check below proves a failed call clears it.
  GpLineGradient* brush = reinterpret_cast<GpLineGradient*>(1);
  EXPECT_EQ(GdipCreateLineBrush(&p, &p, 0xFF000000, 0xFFFFFFFF, WrapModeTile, &brush), OutOfMemory);
  EXPECT_EQ(brush, nullptr);
  GpPointF q{9, 3};
  ASSERT_EQ(GdipCreateLineBrush(&p, &q, 0xFF000000, 0xFFFFFFFF, WrapModeTile, &brush), Ok);
  const ARGB colors[] = {0xFF000000, 0xFFFFFFFF};
  // Positions must run from 0 to 1. Both arrays start at 0, but one ends at 1.5 and the other at
  // 0.5.
  const REAL unsorted[] = {0, 1.5f}, short_end[] = {0, 0.5f};
  EXPECT_EQ(GdipSetLinePresetBlend(brush, colors, unsorted, 2), InvalidParameter);
  EXPECT_EQ(GdipSetLinePresetBlend(brush, colors, short_end, 2), InvalidParameter);
  EXPECT_EQ(GdipSetLinePresetBlend(brush, colors, short_end, 1), InvalidParameter);
  // Here a line gradient is passed to the setter for path gradients, with positions that are wrong
  // as well.
  EXPECT_EQ(GdipSetPathGradientPresetBlend(brush, colors, short_end, 2), InvalidParameter);
  GdipDeleteBrush(brush);
}

TEST(GdiplusBrushes, PathGradientsRunFromTheBoundaryToTheCentreInsideTheEllipse) {
  GpPath* ellipse = nullptr;
  GdipCreatePath(FillModeAlternate, &ellipse);
  GdipAddPathEllipse(ellipse, 0, 0, 20, 20);
  GpPathGradient* brush = nullptr;
  ASSERT_EQ(GdipCreatePathGradientFromPath(ellipse, &brush), Ok);
  // The brush must work without the path it was made from.
  GdipDeletePath(ellipse);
  const ARGB colors[] = {0xFF0000FF, 0xFFFF0000};
  // Position 0 is the boundary and 1 the centre, so blue at the edge turns to red in the middle.
  const REAL positions[] = {0, 1};
  EXPECT_EQ(GdipSetPathGradientPresetBlend(brush, colors, positions, 2), Ok);
  EXPECT_EQ(GdipSetPathGradientWrapMode(brush, WrapModeClamp), Ok);
  GdiplusCanvas canvas;
  fill_all(canvas, brush);
  EXPECT_PRED3(near_color, canvas.at(10, 10), 0xFFFF0000u, 2);
  // One unit in from the top of a radius of 10 is about a tenth of the way to red, some 25 of 255
  // per channel, hence the wide tolerance. The corner at (0, 0) is outside the ellipse and stays
  // untouched.
  EXPECT_PRED3(near_color, canvas.at(10, 1), 0xFF0000FFu, 40);
  EXPECT_EQ(canvas.at(0, 0), 0u);
}

TEST(GdiplusBrushes, TexturesTileACopyOfTheImage) {
  uint32_t tile[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  GpBitmap* image = nullptr;
  // The stride of 8 bytes is two pixels of 4. The colours are opaque, so their premultiplied
  // values are the same.
  ASSERT_EQ(GdipCreateBitmapFromScan0(2, 2, 8, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(tile), &image), Ok);
  GpTexture* brush = nullptr;
  ASSERT_EQ(GdipCreateTexture(image, WrapModeTile, &brush), Ok);
  tile[0] = 0;  // later changes to the image stay out of the brush
  GdipDisposeImage(image);
  GdiplusCanvas canvas;
  fill_all(canvas, brush);
  // Pixel (x, y) shows tile[(y % 2) * 2 + x % 2]: (4, 6) gives index 0, still red although the
  // array was changed, and (6, 7) gives index 2, blue.
  EXPECT_EQ(canvas.at(4, 6), 0xFFFF0000u);
  EXPECT_EQ(canvas.at(5, 6), 0xFF00FF00u);
  EXPECT_EQ(canvas.at(6, 7), 0xFF0000FFu);
  EXPECT_EQ(canvas.at(7, 7), 0xFFFFFFFFu);
}
