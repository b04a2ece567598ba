// GDI+ graphics over bitmaps and device contexts: where fills land, clears, clips, saved
// states, world transforms and bitmap locks, read from the pixels.
#include <gtest/gtest.h>

#include "gdiplus_canvas.h"
#include "windows.h"

using namespace Gdiplus;

// Every case paints the same square from (2, 2) to (6, 6) in world units, so without a setup it
// covers pixels 2 to 5 on both axes. Each row names one pixel that must be painted and one that
// must stay clear, picked near the edges the setup should produce: scaled by 2 the square covers 4
// to 11, so (11, 11) is its last pixel and (1, 1) lies before it.
TEST(GdiplusGraphics, FillsLandOnTheirPixelsUnderClipsAndTransforms) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; it runs before the
    // fill, so it changes only the graphics' state.
    void (*setup)(GpGraphics*);
    int inside_x, inside_y, outside_x, outside_y;
  };
  const Case cases[] = {
      {"plain", [](GpGraphics*) {}, 2, 2, 6, 6},
      {"translated", [](GpGraphics* g) { GdipTranslateWorldTransform(g, 10, 0, MatrixOrderPrepend); }, 12, 5, 2, 2},
      {"scaled", [](GpGraphics* g) { GdipScaleWorldTransform(g, 2, 2, MatrixOrderPrepend); }, 11, 11, 1, 1},
      {"clipped", [](GpGraphics* g) { GdipSetClipRectI(g, 4, 4, 10, 10, CombineModeIntersect); }, 4, 4, 3, 3},
      {"clip under a transform",
       [](GpGraphics* g) {
         // The clip is given while the world is shifted by one, so (3, 3) becomes (4, 4) on the
         // device. Undoing the shift afterwards must leave the clip where it is, which is why the
         // expected pixels equal those of the plain clip case.
         GdipTranslateWorldTransform(g, 1, 1, MatrixOrderPrepend);
         GdipSetClipRectI(g, 3, 3, 10, 10, CombineModeIntersect);
         GdipTranslateWorldTransform(g, -1, -1, MatrixOrderPrepend);
       },
       4, 4, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new canvas for each case keeps the clips and transforms of one from reaching the next.
    GdiplusCanvas canvas;
    c.setup(canvas.g);
    canvas.fill_rect(0xFF00FF00, 2, 2, 4, 4);
    EXPECT_EQ(canvas.at(c.inside_x, c.inside_y), 0xFF00FF00u);
    EXPECT_EQ(canvas.at(c.outside_x, c.outside_y), 0u);
  }
}

TEST(GdiplusGraphics, ClearFillsTheClipWhateverTheTransform) {
  GdiplusCanvas canvas;
  GdipScaleWorldTransform(canvas.g, 0.5f, 0.5f, MatrixOrderPrepend);
  GdipSetClipRectI(canvas.g, 0, 0, 20, 20, CombineModeIntersect);  // (0, 0) to (10, 10) on the device
  // The colour passed in is not premultiplied: alpha 0x80 and red 0xFF are stored as alpha 0x80
  // and red 0x80. Pixel (9, 9) is the last one inside the halved clip and (10, 10) the first one
  // outside.
  EXPECT_EQ(GdipGraphicsClear(canvas.g, 0x80FF0000), Ok);
  EXPECT_EQ(canvas.at(9, 9), 0x80800000u);  // premultiplied
  EXPECT_EQ(canvas.at(10, 10), 0u);
}

// Between the two saves the clip, the transform and the smoothing all change, so going back to the
// outer state has to undo all three and not just the last clip.
TEST(GdiplusGraphics, RestoringAStateDropsTheStatesSavedAfterIt) {
  GdiplusCanvas canvas;
  GraphicsState outer, inner;
  ASSERT_EQ(GdipSaveGraphics(canvas.g, &outer), Ok);
  GdipSetClipRectI(canvas.g, 0, 0, 5, 5, CombineModeIntersect);
  GdipTranslateWorldTransform(canvas.g, 3, 0, MatrixOrderPrepend);
  GdipSetSmoothingMode(canvas.g, SmoothingModeAntiAlias);
  ASSERT_EQ(GdipSaveGraphics(canvas.g, &inner), Ok);
  EXPECT_NE(inner, outer);
  GdipSetClipRectI(canvas.g, 0, 0, 1, 1, CombineModeIntersect);
  EXPECT_EQ(GdipRestoreGraphics(canvas.g, outer), Ok);
  SmoothingMode mode;
  GdipGetSmoothingMode(canvas.g, &mode);
  EXPECT_EQ(mode, SmoothingModeNone);
  GpRect bounds;
  GdipGetClipBoundsI(canvas.g, &bounds);
  // The full width of 20 shows that both the 5 wide and the 1 wide clip are gone.
  EXPECT_EQ(bounds.Width, 20);
  // The inner state went with the outer one: restoring it changes nothing.
  EXPECT_EQ(GdipRestoreGraphics(canvas.g, inner), Ok);
  // Pixel (8, 8) lies outside both earlier clips, and a surviving shift of 3 would move the fill
  // to (11, 8), so this single pixel shows that neither came back with the inner state.
  canvas.fill_rect(0xFF0000FF, 8, 8, 1, 1);
  EXPECT_EQ(canvas.at(8, 8), 0xFF0000FFu);
}

// The point (1, 1) is scaled to (2, 3), moved to (12, 3) and turned by 90 degrees, which maps (x,
// y) to (-y, x), to give (-3, 12). In the same way (1, 0) gives the first row (0, 2), (0, 1) gives
// the second row (-3, 0), and the origin lands on (0, 10).
TEST(GdiplusGraphics, WorldTransformsPrependOrAppendAndMapPoints) {
  GdiplusCanvas canvas;
  GdipTranslateWorldTransform(canvas.g, 10, 0, MatrixOrderPrepend);
  GdipScaleWorldTransform(canvas.g, 2, 3, MatrixOrderPrepend);  // scales first, then moves
  GdipRotateWorldTransform(canvas.g, 90, MatrixOrderAppend);    // rotates last
  GpMatrix* m = nullptr;
  // GdipGetWorldTransform fills a matrix that already exists, so an identity is created for it
  // first and deleted at the end.
  GdipCreateMatrix2(1, 0, 0, 1, 0, 0, &m);
  GdipGetWorldTransform(canvas.g, m);
  REAL e[6];
  GdipGetMatrixElements(m, e);
  const REAL expected[6] = {0, 2, -3, 0, 0, 10};
  // Compared with a tolerance because the rotation works with floating-point sines and cosines.
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(e[i], expected[i], 1e-5) << i;
  GpPointF p{1, 1};
  EXPECT_EQ(GdipTransformPoints(canvas.g, CoordinateSpaceDevice, CoordinateSpaceWorld, &p, 1), Ok);
  EXPECT_NEAR(p.X, -3, 1e-5);
  EXPECT_NEAR(p.Y, 12, 1e-5);
  // The point now holds device coordinates, so mapping it the other way must bring back (1, 1).
  EXPECT_EQ(GdipTransformPoints(canvas.g, CoordinateSpaceWorld, CoordinateSpaceDevice, &p, 1), Ok);
  EXPECT_NEAR(p.X, 1, 1e-5);
  EXPECT_NEAR(p.Y, 1, 1e-5);
  GdipDeleteMatrix(m);
}

TEST(GdiplusGraphics, DrawsIntoADeviceContextsSectionAtItsViewport) {
  BITMAPINFO info{};
  // The negative height makes the section top-down: row 0 comes first in memory, and pixel (x, y)
  // is px[y * 8 + x].
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, -8, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, section);
  // With this origin the 2 by 2 fill at (0, 0) covers device pixels (2, 1) to (3, 2). The checks
  // below read both of these corners and (4, 3), diagonally just past the fill.
  SetViewportOrgEx(dc, 2, 1, nullptr);
  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipCreateFromHDC(dc, &g), Ok);
  GpSolidFill* brush = nullptr;
  GdipCreateSolidFill(0xFFFF0000, &brush);
  EXPECT_EQ(GdipFillRectangleI(g, brush, 0, 0, 2, 2), Ok);
  GdipDeleteBrush(brush);
  EXPECT_EQ(GdipDeleteGraphics(g), Ok);
  auto* px = static_cast<const uint32_t*>(bits);
  EXPECT_EQ(px[1 * 8 + 2], 0xFFFF0000u);
  EXPECT_EQ(px[2 * 8 + 3], 0xFFFF0000u);
  EXPECT_EQ(px[0], 0u);
  EXPECT_EQ(px[3 * 8 + 4], 0u);
  // A clip of the graphics' own never reaches past the context's clip.
  ASSERT_EQ(GdipCreateFromHDC(dc, &g), Ok);
  // Even a replacing clip that is 100 wide is cut to the 8 pixels of the section.
  EXPECT_EQ(GdipSetClipRectI(g, -10, -10, 100, 100, CombineModeReplace), Ok);
  GpRect bounds;
  GdipGetClipBoundsI(g, &bounds);
  EXPECT_EQ(bounds.Width, 8);
  GdipDeleteGraphics(g);
  EXPECT_EQ(GdipCreateFromHDC(nullptr, &g), InvalidParameter);
  // The context goes first because a bitmap cannot be deleted while it is selected into one.
  DeleteDC(dc);
  DeleteObject(section);
}

// A lock hands out a pointer into the canvas's own pixels, so the stride is that of a whole canvas
// row and not of the 4 pixel wide part, and a write through it shows up in the canvas. While one
// lock is held a second is refused, and an unlock without a lock is refused too.
TEST(GdiplusBitmap, LocksGiveThePixelsInPlaceOneAtATime) {
  GdiplusCanvas canvas;
  BitmapData data, second;
  GpRect part{3, 2, 4, 4};
  ASSERT_EQ(GdipBitmapLockBits(canvas.bitmap, &part, ImageLockModeWrite, PixelFormat32bppPARGB, &data), Ok);
  EXPECT_EQ(data.Width, 4u);
  EXPECT_EQ(data.Stride, GdiplusCanvas::size * 4);
  EXPECT_EQ(data.Scan0, &canvas.pixels[2 * GdiplusCanvas::size + 3]);
  EXPECT_EQ(GdipBitmapLockBits(canvas.bitmap, nullptr, ImageLockModeRead, PixelFormat32bppPARGB, &second), WrongState);
  static_cast<uint32_t*>(data.Scan0)[0] = 0xFF123456;
  EXPECT_EQ(GdipBitmapUnlockBits(canvas.bitmap, &data), Ok);
  EXPECT_EQ(GdipBitmapUnlockBits(canvas.bitmap, &data), WrongState);
  EXPECT_EQ(canvas.at(3, 2), 0xFF123456u);

  struct Refused {
    GpRect rect;
    PixelFormat format;
    Status status;
  };
  // In turn: columns 18 to 21 run past the right edge of the 20 pixel wide bitmap, a rectangle has
  // no width, and a valid rectangle asks for another pixel format. The earlier lock has been
  // released, so WrongState cannot hide these answers.
  for (const Refused& r : {Refused{{18, 0, 4, 4}, PixelFormat32bppPARGB, InvalidParameter},
                           Refused{{0, 0, 0, 1}, PixelFormat32bppPARGB, InvalidParameter},
                           Refused{{0, 0, 2, 2}, PixelFormat32bppRGB, NotImplemented}})
    EXPECT_EQ(GdipBitmapLockBits(canvas.bitmap, &r.rect, ImageLockModeRead, r.format, &second), r.status);
  GpBitmap* b = nullptr;
  EXPECT_EQ(GdipCreateBitmapFromScan0(0, 4, 0, PixelFormat32bppPARGB, nullptr, &b), InvalidParameter);
  // 2^15 by 2^15 pixels of 4 bytes make 2^32 bytes, one more than 32 bits can count.
  EXPECT_EQ(GdipCreateBitmapFromScan0(1 << 15, 1 << 15, 0, PixelFormat32bppPARGB, nullptr, &b), InvalidParameter);
  EXPECT_EQ(b, nullptr);
}
