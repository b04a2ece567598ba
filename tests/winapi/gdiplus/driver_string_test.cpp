// GdipDrawDriverString: glyph indices at their baseline positions, in world space, in the
// brush; only the flags and matrix the engine uses are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "gdiplus.h"
#include "windows.h"

namespace {

constexpr int width = 96, height = 40;

struct glyph_canvas {
  // The bitmap draws straight into this vector, so it must not be resized while the bitmap exists.
  // The destructor body disposes of the bitmap before the members go, which keeps the memory valid
  // long enough.
  std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(width) * height, 0);
  GpBitmap* bitmap = nullptr;
  GpGraphics* g = nullptr;
  GpFont* font = nullptr;
  GpSolidFill* brush = nullptr;
  UINT16 glyph = 0;  // of the character

  explicit glyph_canvas(std::u16string face = u"DejaVu Sans", const char16_t* character = u"H") {
    EXPECT_EQ(GdipCreateBitmapFromScan0(width, height, width * 4, Gdiplus::PixelFormat32bppPARGB,
                                        reinterpret_cast<BYTE*>(pixels.data()), &bitmap),
              Gdiplus::Ok);
    EXPECT_EQ(GdipGetImageGraphicsContext(bitmap, &g), Gdiplus::Ok);
    LOGFONTW lf{};
    lf.lfHeight = -20;
    lf.lfWeight = FW_NORMAL;
    // copy() adds no terminator and relies on the zeroed structure for it, so a face name may have
    // at most 31 units.
    face.copy(reinterpret_cast<char16_t*>(lf.lfFaceName), face.size());
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GdipCreateFontFromLogfontW(dc, &lf, &font), Gdiplus::Ok);
    // The GDI font comes from the same logical font as the GDI+ one, because a glyph index only
    // has meaning within the face it was looked up in.
    HFONT hfont = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, hfont);
    WORD index = 0;
    EXPECT_EQ(GetGlyphIndicesW(dc, character, 1, &index, GGI_MARK_NONEXISTING_GLYPHS), 1u);
    // A missing character becomes glyph 0, which the tests read as "this face can't show it".
    glyph = index == 0xFFFF ? 0 : index;
    SelectObject(dc, old);
    DeleteObject(hfont);
    DeleteDC(dc);
    // The brush is opaque black, so ink shows in the alpha byte alone, and that is the byte ink()
    // looks at.
    EXPECT_EQ(GdipCreateSolidFill(0xFF000000, &brush), Gdiplus::Ok);
  }
  ~glyph_canvas() {
    GdipDeleteBrush(brush);
    GdipDeleteFont(font);
    // The graphics object draws on the bitmap, so it is released first.
    GdipDeleteGraphics(g);
    GdipDisposeImage(bitmap);
  }
  // Replaces the world transform with a plain shift to the right. Nothing adds up between calls,
  // and 0 puts the identity back.
  void set_world_offset(float dx) {
    GpMatrix* m = nullptr;
    ASSERT_EQ(GdipCreateMatrix2(1, 0, 0, 1, dx, 0, &m), Gdiplus::Ok);
    EXPECT_EQ(GdipSetWorldTransform(g, m), Gdiplus::Ok);
    GdipDeleteMatrix(m);
  }
  void clear() { std::fill(pixels.begin(), pixels.end(), 0); }
  // The box of the pixels with any ink; empty (right 0) when none has.
  RECT ink() const {
    // The box starts inside out, so the first inked pixel sets all four sides. Right and bottom
    // are exclusive: a single pixel at (10, 5) gives 10, 5, 11, 6.
    RECT box{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (pixels[size_t(y) * width + x] >> 24) {
          box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box;
  }
  GpStatus draw(std::vector<Gdiplus::PointF> at, INT flags = 0, const GpMatrix* m = nullptr) {
    // The same glyph is repeated once for each position, so the two arrays have equal lengths.
    std::vector<UINT16> glyphs(at.size(), glyph);
    return GdipDrawDriverString(g, glyphs.data(), INT(glyphs.size()), font, brush, at.data(), flags, m);
  }
};

TEST(GdipDrawDriverString, GlyphsStandOnTheirBaselinePositions) {
  glyph_canvas c;
  // Glyph 0 would draw the missing-glyph shape, and the measurements below would then describe the
  // wrong figure.
  ASSERT_NE(c.glyph, 0);
  ASSERT_EQ(c.draw({{10, 30}}), Gdiplus::Ok);
  RECT one = c.ink();
  // A capital stands on the baseline, starts near the pen and is about 0.73 em tall.
  EXPECT_GE(one.left, 10);
  EXPECT_LE(one.left, 14);
  EXPECT_EQ(one.bottom, 30);
  // 0.73 of the 20 pixel em is 14.6, hence 15 with one pixel of leeway.
  EXPECT_NEAR(one.bottom - one.top, 15, 1);
  struct shift_case {
    const char* name;
    std::vector<Gdiplus::PointF> at;
    float world_dx;
    int dx, dy;  // of the ink's left top corner from the first drawing
    // For two glyphs 50 pixels apart the box runs from the left of the first to the right of the
    // second. If one glyph were 13 pixels wide, that would be 63.
    LONG ink_width;  // 0: the one glyph's width
  } cases[] = {
      {"a position 30 pixels on", {{40, 30}}, 0, 30, 0, 0},
      {"a position 4 pixels up", {{10, 26}}, 0, 0, -4, 0},
      {"the world transform moves the glyphs", {{10, 30}}, 25, 25, 0, 0},
      {"two glyphs at their own positions", {{10, 30}, {60, 30}}, 0, 0, 0, 50 + one.right - one.left},
  };
  for (const shift_case& s : cases) {
    SCOPED_TRACE(s.name);
    // Ink left from the case before would widen the box, and its world offset would move the
    // glyphs, so both are set afresh.
    c.clear();
    c.set_world_offset(s.world_dx);
    ASSERT_EQ(c.draw(s.at), Gdiplus::Ok);
    RECT box = c.ink();
    EXPECT_EQ(box.left - one.left, s.dx);
    EXPECT_EQ(box.top - one.top, s.dy);
    EXPECT_EQ(box.right - box.left, s.ink_width ? s.ink_width : one.right - one.left);
  }
}

// A face of colour bitmaps alone has no outlines for cairo to fill: its glyphs are drawn from
// their images, scaled to the em and standing on the baseline.
TEST(GdipDrawDriverString, ColourBitmapGlyphsShow) {
  glyph_canvas c(u"Noto Color Emoji", u"\u2764");
  // Only this face has the images the test is about, so without it the test is skipped rather than
  // failed.
  if (c.glyph == 0) GTEST_SKIP() << "no colour-bitmap emoji face installed";
  ASSERT_EQ(c.draw({{10, 30}}), Gdiplus::Ok);
  RECT box = c.ink();
  ASSERT_GT(box.right, box.left) << "nothing drawn";
  // The limits are loose because the image is scaled to the 20 pixel em. With the baseline at 30,
  // its lower edge may hang up to 5 pixels below.
  EXPECT_NEAR(box.left, 10, 3);
  EXPECT_NEAR(box.bottom - box.top, 20, 5);
  EXPECT_LE(box.bottom, 35);
  EXPECT_GE(box.top, 5);
}

TEST(GdipDrawDriverString, RefusalsDrawNothing) {
  glyph_canvas c;
  UINT16 glyphs[1] = {c.glyph};
  Gdiplus::PointF at[1] = {{10, 30}};
  GpMatrix* scaled = nullptr;
  ASSERT_EQ(GdipCreateMatrix2(2, 0, 0, 2, 0, 0, &scaled), Gdiplus::Ok);
  // The calls run while the array is being filled, so they have all been made before the first
  // status is compared.
  struct refusal {
    const char* name;
    GpStatus status;
  } cases[] = {
      {"no graphics", GdipDrawDriverString(nullptr, glyphs, 1, c.font, c.brush, at, 0, nullptr)},
      {"no font", GdipDrawDriverString(c.g, glyphs, 1, nullptr, c.brush, at, 0, nullptr)},
      {"no positions", GdipDrawDriverString(c.g, glyphs, 1, c.font, c.brush, nullptr, 0, nullptr)},
      {"a negative length", GdipDrawDriverString(c.g, glyphs, -1, c.font, c.brush, at, 0, nullptr)},
      {"characters to look up", GdipDrawDriverString(c.g, glyphs, 1, c.font, c.brush, at,
                                                     Gdiplus::DriverStringOptionsCmapLookup, nullptr)},
      {"a matrix of its own", GdipDrawDriverString(c.g, glyphs, 1, c.font, c.brush, at, 0, scaled)},
  };
  // Matched to the cases by index, so both lists must keep the same order. Bad arguments give
  // InvalidParameter, and well-formed requests for what isn't drawn give NotImplemented.
  const GpStatus expected[] = {Gdiplus::InvalidParameter, Gdiplus::InvalidParameter, Gdiplus::InvalidParameter,
                               Gdiplus::InvalidParameter, Gdiplus::NotImplemented,    Gdiplus::NotImplemented};
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].status, expected[i]) << cases[i].name;
  // No glyphs at all is a valid request that succeeds, unlike a negative count.
  EXPECT_EQ(GdipDrawDriverString(c.g, glyphs, 0, c.font, c.brush, at, 0, nullptr), Gdiplus::Ok);
  // Coordinates beyond any surface are left out rather than drawn or failed.
  Gdiplus::PointF far[1] = {{1e30f, 30}};
  EXPECT_EQ(GdipDrawDriverString(c.g, glyphs, 1, c.font, c.brush, far, 0, nullptr), Gdiplus::Ok);
  // The canvas is never cleared in this test, so one look here covers every call above, those that
  // return Ok included.
  EXPECT_EQ(c.ink().right, 0) << "nothing was drawn";
  GdipDeleteMatrix(scaled);
}

}  // namespace
