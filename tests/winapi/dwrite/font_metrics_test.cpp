// Font and glyph metrics against fontTools reading the same files (run by the system's
// Python): the font-wide metrics of DejaVu Sans (an OS/2 version 1 table: cap and x height
// from the glyphs) and Liberation Serif (version 3), the design metrics of glyphs, and
// GDI-compatible advances that are whole pixels.
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "winapi/dwrite/dwrite_fixture.h"
#include "support/fonttools_reading.h"
#include "winapi_testing.h"

using namespace dwrite_test;

namespace {

using test_support::font_reference;
using test_support::read_with_fonttools;

// The parameter is a family name; the test body runs once for each name given to the suite. It
// finds the face, passes the path of its file and a list of characters to fontTools, and compares
// the two readings, first font-wide and then glyph by glyph. Side bearings and vertical metrics
// are worked out from the advance and bounding box that fontTools gives. The tests after it need
// no outside reading: they compare the face's answers with each other.
class FontMetrics : public testing::TestWithParam<const char16_t*> {};

TEST_P(FontMetrics, EqualWhatFontToolsReadsFromTheSameFile) {
  ptr<IDWriteFontFace> f = face(GetParam());
  ASSERT_TRUE(f);
  std::string file = winapi_testing::font_file_path(f.get());
  ASSERT_FALSE(file.empty());
  std::vector<UINT32> characters{'H', 'x', 'g', 'A', ' ', 0xE9, '1', 0x2014};
  font_reference ref = read_with_fonttools(file, characters);
  // One entry for each of the ten names in mine below; any other count stops the test before the
  // comparison.
  ASSERT_EQ(ref.metrics.size(), 10u) << "fontTools did not run: " << file;

  DWRITE_FONT_METRICS m;
  f->GetMetrics(&m);
  // Signed and unsigned fields are all widened to long, and the keys must be spelled as in the
  // reading, since the two maps are compared whole.
  std::map<std::string, long> mine{{"designUnitsPerEm", m.designUnitsPerEm},
                                   {"ascent", m.ascent},
                                   {"descent", m.descent},
                                   {"lineGap", m.lineGap},
                                   {"capHeight", m.capHeight},
                                   {"xHeight", m.xHeight},
                                   {"underlinePosition", m.underlinePosition},
                                   {"underlineThickness", m.underlineThickness},
                                   {"strikethroughPosition", m.strikethroughPosition},
                                   {"strikethroughThickness", m.strikethroughThickness}};
  EXPECT_EQ(mine, ref.metrics);

  for (UINT32 c : characters) {
    SCOPED_TRACE(c);
    // This has to come before the lookup below, because operator[] would add an empty glyph for a
    // missing character.
    ASSERT_TRUE(ref.glyphs.count(c));
    const font_reference::glyph& g = ref.glyphs[c];
    UINT16 id = 0;
    ASSERT_EQ(f->GetGlyphIndices(&c, 1, &id), S_OK);
    EXPECT_EQ(id, g.id);
    DWRITE_GLYPH_METRICS gm;
    ASSERT_EQ(f->GetDesignGlyphMetrics(&id, 1, &gm), S_OK);
    EXPECT_EQ(long(gm.advanceWidth), g.advance);
    EXPECT_EQ(gm.leftSideBearing, g.x_min);
    // The right bearing is what the advance leaves after the ink: an advance of 1000 with ink
    // ending at 900 leaves 100.
    EXPECT_EQ(gm.rightSideBearing, g.advance - g.x_max);
    EXPECT_EQ(gm.verticalOriginY, long(m.ascent)) << "no vertical metrics: the ascent";
    EXPECT_EQ(long(gm.advanceHeight), long(m.ascent) + m.descent);
    // Font coordinates grow upwards from the baseline. With an ascent of 1900 and ink up to 1500,
    // the top bearing is 400; below, a descent of 480 and ink down to -400 leave 80.
    EXPECT_EQ(gm.topSideBearing, long(m.ascent) - g.y_max);
    EXPECT_EQ(gm.bottomSideBearing, long(m.descent) + g.y_min);
  }
}

INSTANTIATE_TEST_SUITE_P(TestFonts, FontMetrics, testing::Values(u"DejaVu Sans", u"Liberation Serif"));

TEST(GlyphMetrics, GdiCompatibleAdvancesAreWholePixels) {
  ptr<IDWriteFontFace> f = face(u"Liberation Serif");
  UINT32 text[4] = {'a', 'm', 'i', 'W'};
  UINT16 glyphs[4];
  ASSERT_EQ(f->GetGlyphIndices(text, 4, glyphs), S_OK);
  DWRITE_GLYPH_METRICS design[4], gdi[4];
  ASSERT_EQ(f->GetDesignGlyphMetrics(glyphs, 4, design), S_OK);
  for (float pixels_per_dip : {1.0f, 1.5f}) {
    const float size = 13;
    ASSERT_EQ(f->GetGdiCompatibleGlyphMetrics(size, pixels_per_dip, nullptr, FALSE, glyphs, 4, gdi), S_OK);
    for (int i = 0; i < 4; ++i) {
      double ppem = size * pixels_per_dip;
      // GDI-compatible widths still come in design units, 2048 to the em here, so they are turned
      // back into pixels. Storing a whole pixel as a whole unit loses up to half a unit, less than
      // 0.005 pixels at 19.5 pixels per em, which the tolerance of 0.01 covers.
      double pixels = gdi[i].advanceWidth * ppem / 2048;
      EXPECT_NEAR(pixels, std::round(pixels), 0.01) << i;
      // The pixel count has to be the design width rounded: 909 units at 13 pixels per em are 5.77
      // pixels, so 6, which comes back as about 945 units.
      EXPECT_EQ(std::lround(pixels), std::lround(design[i].advanceWidth * ppem / 2048)) << i;
      EXPECT_EQ(gdi[i].leftSideBearing, design[i].leftSideBearing);
    }
  }
  EXPECT_EQ(f->GetGdiCompatibleGlyphMetrics(0, 1, nullptr, FALSE, glyphs, 4, gdi), E_INVALIDARG);
  // NaN compares false with everything, so a test for size <= 0 alone would not catch it.
  EXPECT_EQ(f->GetGdiCompatibleGlyphMetrics(NAN, 1, nullptr, FALSE, glyphs, 4, gdi), E_INVALIDARG);
}

TEST(GlyphMetrics, GlyphsPastTheFaceAndMissingCharacters) {
  ptr<IDWriteFontFace> f = face(u"DejaVu Sans");
  UINT32 missing = 0x4E2D;
  // Starts at 1 so that the 0 expected below can only have come from the call.
  UINT16 id = 1;
  ASSERT_EQ(f->GetGlyphIndices(&missing, 1, &id), S_OK);
  EXPECT_EQ(id, 0) << "a character the face lacks";
  UINT16 ids[2] = {0, 0xFFFD};
  DWRITE_GLYPH_METRICS m[2];
  // Glyph ids have 16 bits and a large face could really own this one, so the test first makes
  // sure that it lies past the end.
  ASSERT_GT(0xFFFD, f->GetGlyphCount());
  ASSERT_EQ(f->GetDesignGlyphMetrics(ids, 2, m), S_OK);
  EXPECT_EQ(std::memcmp(&m[0], &m[1], sizeof m[0]), 0) << "a glyph past the face measures as glyph 0";
}

}  // namespace
