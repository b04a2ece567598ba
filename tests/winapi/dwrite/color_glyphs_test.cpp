// Colour faces in the system collection: the colour-bitmap emoji face is admitted with the
// metrics of its tables, says it is a colour font, and its glyphs translate into bitmap runs
// each at its own origin; a run of plain glyphs has no colour.
#include "dwrite_3.h"
#include "winapi/dwrite/dwrite_fixture.h"

using namespace dwrite_test;

namespace {

// Each test gets its font or face from the fixture's helpers, turns characters into glyph ids
// through that face, and checks what DirectWrite reports about them. Glyph runs go to
// TranslateColorGlyphRun on the shared factory, asked for as IDWriteFactory4. That call ends
// either in an enumerator, which has to be stepped with MoveNext before a run can be read, or in
// DWRITE_E_NOCOLOR and a null pointer; the second test covers both endings.
ptr<IDWriteFactory4> color_factory() {
  ptr<IDWriteFactory4> f;
  EXPECT_EQ(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, IID_IDWriteFactory4, reinterpret_cast<IUnknown**>(f.out())),
            S_OK);
  return f;
}

UINT16 glyph_of(IDWriteFontFace* face, UINT32 c) {
  UINT16 g = 0;
  EXPECT_EQ(face->GetGlyphIndices(&c, 1, &g), S_OK);
  return g;
}

TEST(ColorGlyphs, TheEmojiFaceIsAColourFontWithItsTablesMetrics) {
  struct {
    const char16_t* family;
    bool color;
  } cases[] = {{u"Noto Color Emoji", true}, {u"Symbola", false}, {u"DejaVu Sans", false}};
  for (const auto& c : cases) {
    ptr<IDWriteFont> f = font(c.family);
    ASSERT_TRUE(f);
    ptr<IDWriteFont2> f2;
    // IsColorFont is a method of IDWriteFont2, so the plain IDWriteFont of the fixture is queried
    // for that interface first.
    ASSERT_EQ(f->QueryInterface(IID_IDWriteFont2, reinterpret_cast<void**>(f2.out())), S_OK);
    EXPECT_EQ(f2->IsColorFont() != FALSE, c.color) << winapi_test::narrow(c.family);
  }
  ptr<IDWriteFontFace> emoji = face(u"Noto Color Emoji");
  ASSERT_TRUE(emoji);
  DWRITE_FONT_METRICS m{};
  emoji->GetMetrics(&m);
  EXPECT_EQ(m.designUnitsPerEm, 2048);
  UINT16 grin = glyph_of(emoji.get(), 0x1F600);
  // Glyph 0 stands for a missing character; without this check the advance below could be that of
  // the placeholder.
  ASSERT_NE(grin, 0);
  DWRITE_GLYPH_METRICS gm{};
  ASSERT_EQ(emoji->GetDesignGlyphMetrics(&grin, 1, &gm, FALSE), S_OK);
  // In design units: 2550 of 2048 per em is about 1.245 em, so at the size of 24 used in the next
  // test the emoji is about 29.9 wide.
  EXPECT_EQ(gm.advanceWidth, 2550u);
}

TEST(ColorGlyphs, EmojiTranslateIntoOneBitmapRunAndPlainTextIntoNone) {
  ptr<IDWriteFontFace> emoji = face(u"Noto Color Emoji"), plain = face(u"DejaVu Sans");
  ASSERT_TRUE(emoji && plain);
  UINT16 glyphs[2] = {glyph_of(emoji.get(), 0x1F600), glyph_of(emoji.get(), 0x1F680)};
  FLOAT advances[2] = {30, 25};
  DWRITE_GLYPH_RUN run{emoji.get(), 24, 2, glyphs, advances, nullptr, FALSE, 0};
  // An odd bidi level means right to left. Both passes expect the same origin, count and advances,
  // so the translation has to hand the run on as it was given and leave the direction to whoever
  // draws it.
  for (UINT32 level : {0u, 1u}) {
    run.bidiLevel = level;
    ptr<IDWriteColorGlyphRunEnumerator1> runs;
    ASSERT_EQ(color_factory()->TranslateColorGlyphRun({10, 50}, &run, nullptr, DWRITE_GLYPH_IMAGE_FORMATS(0xFF),
                                                       DWRITE_MEASURING_MODE_NATURAL, nullptr, 0, runs.out()),
              S_OK);
    BOOL has = FALSE;
    const DWRITE_COLOR_GLYPH_RUN1* r = nullptr;
    EXPECT_EQ(runs->GetCurrentRun(&r), E_NOT_VALID_STATE) << "before the first step";
    ASSERT_EQ(runs->MoveNext(&has), S_OK);
    ASSERT_TRUE(has);
    ASSERT_EQ(runs->GetCurrentRun(&r), S_OK);
    EXPECT_EQ(r->glyphImageFormat, DWRITE_GLYPH_IMAGE_FORMATS_PNG);
    EXPECT_EQ(r->glyphRun.glyphCount, 2u);
    EXPECT_EQ(r->glyphRun.glyphAdvances[1], 25);
    EXPECT_EQ(r->baselineOriginX, 10);
    EXPECT_EQ(r->baselineOriginY, 50);
    ASSERT_EQ(runs->MoveNext(&has), S_OK);
    EXPECT_FALSE(has);
    // A step past the end is no error: it returns S_OK again and has stays FALSE.
    ASSERT_EQ(runs->MoveNext(&has), S_OK);
    EXPECT_FALSE(has);
  }
  UINT16 a = glyph_of(plain.get(), 'A');
  // Null advances leave the spacing to the font's own widths.
  DWRITE_GLYPH_RUN text{plain.get(), 24, 1, &a, nullptr, nullptr, FALSE, 0};
  ptr<IDWriteColorGlyphRunEnumerator1> none;
  EXPECT_EQ(color_factory()->TranslateColorGlyphRun({0, 0}, &text, nullptr, DWRITE_GLYPH_IMAGE_FORMATS(0xFF),
                                                     DWRITE_MEASURING_MODE_NATURAL, nullptr, 0, none.out()),
            DWRITE_E_NOCOLOR);
  EXPECT_FALSE(none);
  // Bitmaps not asked for: the emoji have no colour in the formats wanted.
  EXPECT_EQ(color_factory()->TranslateColorGlyphRun({0, 0}, &run, nullptr, DWRITE_GLYPH_IMAGE_FORMATS_COLR,
                                                     DWRITE_MEASURING_MODE_NATURAL, nullptr, 0, none.out()),
            DWRITE_E_NOCOLOR);
}

}  // namespace
