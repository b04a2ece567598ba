// GDI+ path building and queries, containers, float clips and images drawn through image
// attributes, read from bounds, hit tests and pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "gdiplus_canvas.h"

using namespace Gdiplus;

namespace {

struct PathHolder {
  GpPath* p = nullptr;
  explicit PathHolder(FillMode mode = FillModeAlternate) { EXPECT_EQ(GdipCreatePath(mode, &p), Ok); }
  ~PathHolder() { GdipDeletePath(p); }
  GpRectF bounds() {
    GpRectF r{-1, -1, -1, -1};
    EXPECT_EQ(GdipGetPathWorldBounds(p, &r, nullptr, nullptr), Ok);
    return r;
  }
  bool visible(REAL x, REAL y) {
    BOOL in = FALSE;
    EXPECT_EQ(GdipIsVisiblePathPoint(p, x, y, nullptr, &in), Ok);
    return in != FALSE;
  }
};

}  // namespace

TEST(GdiplusPaths, FiguresBoundsAndFillRules) {
  PathHolder empty;
  GpRectF none = empty.bounds();
  EXPECT_EQ(none.Width, 0);
  EXPECT_FALSE(empty.visible(0, 0));

  // A Bézier curve's bounds reach its extreme (y = 7.5), not its control points.
  PathHolder curve;
  GdipAddPathBezier(curve.p, 0, 0, 0, 10, 10, 10, 10, 0);
  GpRectF b = curve.bounds();
  EXPECT_NEAR(b.Height, 7.5, 0.01);
  EXPECT_NEAR(b.Width, 10, 0.01);

  // Nested rectangles: even-odd cuts a hole, winding does not; the mode can change later.
  PathHolder nested;
  GdipAddPathRectangle(nested.p, 0, 0, 20, 20);
  GdipAddPathRectangle(nested.p, 5, 5, 10, 10);
  EXPECT_TRUE(nested.visible(2, 2));
  EXPECT_FALSE(nested.visible(10, 10));
  EXPECT_EQ(GdipSetPathFillMode(nested.p, FillModeWinding), Ok);
  EXPECT_TRUE(nested.visible(10, 10));

  // A clone is independent; a reset path is empty.
  GpPath* clone = nullptr;
  ASSERT_EQ(GdipClonePath(nested.p, &clone), Ok);
  EXPECT_EQ(GdipResetPath(nested.p), Ok);
  EXPECT_FALSE(nested.visible(2, 2));
  BOOL in = FALSE;
  GdipIsVisiblePathPoint(clone, 2, 2, nullptr, &in);
  EXPECT_TRUE(in);
  GdipDeletePath(clone);
}

TEST(GdiplusPaths, StartingAFigureEndsTheJoinOfSegments) {
  for (bool split : {false, true}) {
    SCOPED_TRACE(split ? "figure started between" : "segments continue");
    GdiplusCanvas canvas;
    PathHolder path;
    GdipAddPathLine(path.p, 2, 2, 8, 2);
    if (split) GdipStartPathFigure(path.p);
    GdipAddPathLine(path.p, 8, 12, 14, 12);
    GpSolidFill* brush = nullptr;
    GdipCreateSolidFill(0xFF0000FF, &brush);
    GpPen* pen = nullptr;
    GdipCreatePen2(brush, 1, UnitWorld, &pen);
    GdipDrawPath(canvas.g, pen, path.p);
    GdipDeletePen(pen);
    GdipDeleteBrush(brush);
    // The joining line runs from (8, 2) down to (8, 12).
    EXPECT_EQ(canvas.at(8, 7) != 0, !split);
    EXPECT_EQ(canvas.at(4, 2), 0xFF0000FFu);
    EXPECT_EQ(canvas.at(12, 12), 0xFF0000FFu);
  }
}

TEST(GdiplusGraphics, ContainersRestoreTransformAndClipAndFloatClipsCut) {
  GdiplusCanvas canvas;
  GraphicsContainer token = 0;
  ASSERT_EQ(GdipBeginContainer2(canvas.g, &token), Ok);
  GdipTranslateWorldTransform(canvas.g, 5, 5, MatrixOrderPrepend);
  GdipSetClipRect(canvas.g, 0.0f, 0.0f, 2.0f, 2.0f, CombineModeIntersect);
  canvas.fill_rect(0xFF00FF00, 0, 0, 20, 20);
  ASSERT_EQ(GdipEndContainer(canvas.g, token), Ok);
  EXPECT_EQ(canvas.at(5, 5), 0xFF00FF00u);
  EXPECT_EQ(canvas.at(7, 7), 0u);
  EXPECT_EQ(canvas.at(4, 4), 0u);
  // After the container: no transform, no clip.
  canvas.fill_rect(0xFFFF0000, 0, 0, 1, 1);
  EXPECT_EQ(canvas.at(0, 0), 0xFFFF0000u);
  canvas.fill_rect(0xFFFF0000, 15, 15, 5, 5);
  EXPECT_EQ(canvas.at(19, 19), 0xFFFF0000u);
}

TEST(GdiplusImages, SourcePartsStretchAndFadeThroughAttributes) {
  // A 2x2 source: red on the left column, blue on the right.
  uint32_t source_pixels[4] = {0xFFFF0000, 0xFF0000FF, 0xFFFF0000, 0xFF0000FF};
  GpBitmap* source = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(2, 2, 8, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(source_pixels), &source),
            Ok);
  GpImageAttributes* half = nullptr;
  ASSERT_EQ(GdipCreateImageAttributes(&half), Ok);
  ColorMatrix m{};
  for (int i = 0; i < 5; ++i) m.m[i][i] = 1;
  m.m[3][3] = 0.5f;
  EXPECT_EQ(GdipSetImageAttributesColorMatrix(half, ColorAdjustTypeDefault, TRUE, &m, nullptr, ColorMatrixFlagsDefault),
            Ok);
  ColorMatrix tint = m;
  tint.m[0][1] = 0.5f;
  EXPECT_EQ(GdipSetImageAttributesColorMatrix(half, ColorAdjustTypeDefault, TRUE, &tint, nullptr, ColorMatrixFlagsDefault),
            NotImplemented);

  GdiplusCanvas canvas;
  // The right column alone, stretched over 8x8 at (2, 2); then the whole image faded at (12, 2).
  EXPECT_EQ(GdipDrawImageRectRectI(canvas.g, source, 2, 2, 8, 8, 1, 0, 1, 2, UnitPixel, nullptr, nullptr, nullptr), Ok);
  EXPECT_EQ(GdipDrawImageRectRect(canvas.g, source, 12, 2, 2, 2, 0, 0, 2, 2, UnitPixel, half, nullptr, nullptr), Ok);
  EXPECT_EQ(canvas.at(2, 2), 0xFF0000FFu);
  EXPECT_EQ(canvas.at(9, 9), 0xFF0000FFu);
  EXPECT_EQ(canvas.at(10, 5), 0u);
  EXPECT_TRUE(near_color(canvas.at(12, 2), 0x80800000, 1)) << std::hex << canvas.at(12, 2);
  EXPECT_TRUE(near_color(canvas.at(13, 3), 0x80000080, 1)) << std::hex << canvas.at(13, 3);
  EXPECT_EQ(GdipDrawImageRectRectI(canvas.g, source, 0, 0, 2, 2, 0, 0, 2, 2, UnitWorld, nullptr, nullptr, nullptr),
            NotImplemented);
  // A source twice the image's size: the image keeps its share (the top-left half) of the
  // destination; coordinates that are no numbers draw nothing.
  GdiplusCanvas big;
  EXPECT_EQ(GdipDrawImageRectRectI(big.g, source, 0, 12, 8, 8, 0, 0, 4, 4, UnitPixel, nullptr, nullptr, nullptr), Ok);
  EXPECT_EQ(big.at(0, 15), 0xFFFF0000u);
  EXPECT_EQ(big.at(3, 15), 0xFF0000FFu);
  EXPECT_EQ(big.at(5, 15), 0u);
  EXPECT_EQ(big.at(3, 17), 0u);
  EXPECT_EQ(GdipDrawImageRectRect(big.g, source, NAN, 0, 8, 8, 0, 0, 2, 2, UnitPixel, nullptr, nullptr, nullptr), Ok);
  EXPECT_EQ(big.at(1, 1), 0u);
  GdipDisposeImageAttributes(half);
  GdipDisposeImage(source);
}
