// Glyphs and their placements: the face's own glyphs for plain text, contextual forms and a
// ligature of a right-to-left run in logical order, a ligature's cluster, marks in their base's cluster,
// feature ranges, the retry size of a short glyph buffer, runs that show nothing, kerning
// and the positions that came with the glyphs, GDI-compatible whole pixels, sideways runs,
// faces read from a loader's bytes, and refused arguments.
#include <cmath>
#include <fstream>
#include <iterator>

#include "memory_fonts.h"
#include "winapi/dwrite/analysis_fixture.h"

using namespace dwrite_test;
using winapi_testing::analysis_recorder;

namespace {

// Shapes short runs of text with a DirectWrite text analyzer and checks the glyphs, clusters and
// placements that come back. A run holds the text, face and options; its glyphs() fills a shaped,
// and advances() places that result, so glyphs() has to come first. The two calls may use
// different runs or analyzers, which is how the kerning test tells positions kept from shaping
// from positions worked out again. Expected values come from the face itself, through its unshaped
// glyph indices and design advances.
constexpr UINT32 tag(char a, char b, char c, char d) { return DWRITE_MAKE_OPENTYPE_TAG(a, b, c, d); }

// The script analysis the analyzer gives the text's first unit.
DWRITE_SCRIPT_ANALYSIS script_of(const std::u16string& text) {
  analysis_recorder r(text);
  analyze(&IDWriteTextAnalyzer::AnalyzeScript, r);
  // at() throws if no script was recorded, so a run cannot be built from text that yields none.
  return r.scripts.at(0);
}

// What one GetGlyphs call returns. clusters and text_properties have an entry per UTF-16 unit,
// glyphs and glyph_properties one per glyph; clusters[i] is the index of the first glyph of unit
// i's cluster. result starts as a failure so that an unfilled value cannot pass for success.
struct shaped {
  HRESULT result = E_FAIL;
  UINT32 count = 0;
  std::vector<UINT16> clusters, glyphs;
  std::vector<DWRITE_SHAPING_TEXT_PROPERTIES> text_properties;
  std::vector<DWRITE_SHAPING_GLYPH_PROPERTIES> glyph_properties;
};

// Filled by aggregate initialization, so the order of the members is part of its use. face is
// borrowed: the caller's ptr must outlive the run and its copies.
struct run {
  std::u16string text;
  IDWriteFontFace* face;
  bool right_to_left = false;
  std::vector<DWRITE_FONT_FEATURE> features = {};
  UINT32 feature_start = 0;  // the features apply from here on; a range without any before
  bool sideways = false;
  // Worked out once from text, which must therefore be declared earlier. Changing text afterwards
  // leaves it stale, and the first unit's script stands for the whole run, so the text should be
  // of one script.
  DWRITE_SCRIPT_ANALYSIS analysis = script_of(text);

  shaped glyphs(IDWriteTextAnalyzer* a, UINT32 max = 0) const {
    shaped s;
    UINT32 n = UINT32(text.size());
    // Zero asks for a roomy buffer: 5 units give 5 * 3 / 2 + 16 = 23 glyphs. A test passes its own
    // max to make the buffer too short.
    if (!max) max = n * 3 / 2 + 16;
    s.clusters.resize(n);
    s.text_properties.resize(n);
    s.glyphs.resize(max);
    s.glyph_properties.resize(max);
    DWRITE_TYPOGRAPHIC_FEATURES none{nullptr, 0};
    // The const_cast is there because the structure's pointer is not const, while features is
    // const in this method.
    DWRITE_TYPOGRAPHIC_FEATURES f{const_cast<DWRITE_FONT_FEATURE*>(features.data()), UINT32(features.size())};
    const DWRITE_TYPOGRAPHIC_FEATURES* ranges[] = {&none, &f};
    UINT32 lengths[] = {feature_start, n - feature_start};
    // Skips the featureless range when it would be empty. With feature_start 0, only f is passed,
    // over all n units; with "44" and feature_start 1, both ranges are passed with lengths 1 and
    // 1.
    UINT32 first = feature_start ? 0 : 1;
    s.result = a->GetGlyphs(text.data(), n, face, sideways, right_to_left, &analysis, u"en-us", nullptr,
                            features.empty() ? nullptr : ranges + first, features.empty() ? nullptr : lengths + first,
                            features.empty() ? 0 : 2 - first, max, s.clusters.data(), s.text_properties.data(),
                            s.glyphs.data(), s.glyph_properties.data(), &s.count);
    // Cuts the arrays to the glyphs written. After a short buffer, count is the number needed, so
    // with max 2 and count 3 the arrays grow instead, and the added entry is zero, not a shaped
    // glyph.
    s.glyphs.resize(s.count);
    s.glyph_properties.resize(s.count);
    return s;
  }

  // Advances at the em size (natural, or GDI-compatible at the pixels per DIP).
  std::vector<float> advances(IDWriteTextAnalyzer* a, const shaped& s, float em, float pixels_per_dip = 0,
                              std::vector<DWRITE_GLYPH_OFFSET>* offsets_out = nullptr) const {
    std::vector<float> advances(s.count);
    std::vector<DWRITE_GLYPH_OFFSET> offsets(s.count);
    UINT32 n = UINT32(text.size());
    // Zero pixels per DIP selects natural placement. Neither call is given the run's features, so
    // a feature used in shaping can affect the advances only through what the analyzer kept.
    HRESULT hr = pixels_per_dip
                     ? a->GetGdiCompatibleGlyphPlacements(
                           text.data(), s.clusters.data(), nullptr, n, s.glyphs.data(), s.glyph_properties.data(),
                           s.count, face, em, pixels_per_dip, nullptr, FALSE, sideways, right_to_left, &analysis,
                           u"en-us", nullptr, nullptr, 0, advances.data(), offsets.data())
                     : a->GetGlyphPlacements(text.data(), s.clusters.data(), nullptr, n, s.glyphs.data(),
                                             s.glyph_properties.data(), s.count, face, em, sideways, right_to_left,
                                             &analysis, u"en-us", nullptr, nullptr, 0, advances.data(),
                                             offsets.data());
    // ASSERT_EQ returns void and cannot be used in a function with a value, so a failed call is
    // recorded here and the advances are still returned.
    EXPECT_EQ(hr, S_OK);
    if (offsets_out) *offsets_out = offsets;
    return advances;
  }
};

// The character's glyph before any shaping, the baseline for telling whether shaping substituted
// another. It stays 0, the missing glyph, for a character the face lacks.
UINT16 nominal_glyph(IDWriteFontFace* face, UINT32 c) {
  UINT16 g = 0;
  face->GetGlyphIndices(&c, 1, &g);
  return g;
}

// The advance without kerning, scaled from design units: 1024 units in a face of 2048 per em come
// to 10 at an em size of 20.
float design_advance(IDWriteFontFace* face, UINT16 glyph, float em) {
  DWRITE_FONT_METRICS fm;
  face->GetMetrics(&fm);
  DWRITE_GLYPH_METRICS m;
  face->GetDesignGlyphMetrics(&glyph, 1, &m);
  return float(m.advanceWidth) * em / fm.designUnitsPerEm;
}

TEST(Glyphs, OfPlainTextAreTheFacesOwnOnePerUnit) {
  ptr<IDWriteFontFace> face = dwrite_test::face(u"DejaVu Sans");
  run r{u"Hello", face.get()};
  shaped s = r.glyphs(analyzer().get());
  ASSERT_EQ(s.result, S_OK);
  // Asserted, not expected, because the loop below indexes five entries.
  ASSERT_EQ(s.count, 5u);
  for (UINT32 i = 0; i < 5; ++i) {
    EXPECT_EQ(s.glyphs[i], nominal_glyph(face.get(), r.text[i])) << i;
    EXPECT_EQ(s.clusters[i], i);
    EXPECT_TRUE(s.glyph_properties[i].isClusterStart);
  }
  EXPECT_TRUE(s.text_properties[4].canBreakShapingAfter);
}

TEST(Glyphs, OfARightToLeftRunComeInLogicalOrderWithTheirLigatures) {
  // Seen, lam, alef: seen takes its initial form, lam and alef become one ligature glyph.
  ptr<IDWriteFontFace> face = dwrite_test::face(u"DejaVu Sans");
  ptr<IDWriteTextAnalyzer> a = analyzer();
  run r{u"\u0633\u0644\u0627", face.get(), true};
  shaped s = r.glyphs(a.get());
  ASSERT_EQ(s.result, S_OK);
  ASSERT_EQ(s.count, 2u);
  // Unit 0 maps to glyph 0, and units 1 and 2 share glyph 1. In visual order the ligature would
  // come first.
  EXPECT_EQ(std::vector<UINT16>(s.clusters), (std::vector<UINT16>{0, 1, 1}));
  EXPECT_NE(s.glyphs[0], nominal_glyph(face.get(), 0x0633)) << "seen's initial form";
  EXPECT_NE(s.glyphs[1], nominal_glyph(face.get(), 0x0644)) << "the ligature";

}

TEST(Glyphs, OfALigatureMapEachOfItsUnits) {
  ptr<IDWriteFontFace> face = dwrite_test::face(u"DejaVu Sans");
  ptr<IDWriteTextAnalyzer> a = analyzer();
  run r{u"office", face.get()};
  shaped s = r.glyphs(a.get());
  ASSERT_EQ(s.count, 4u);
  // The four glyphs are o, ffi, c and e, so units 1 to 3 all map to glyph 1 and c follows at glyph
  // 2.
  EXPECT_EQ(std::vector<UINT16>(s.clusters), (std::vector<UINT16>{0, 1, 1, 1, 2, 3}));
  EXPECT_FALSE(s.text_properties[1].canBreakShapingAfter);
  EXPECT_TRUE(s.text_properties[3].canBreakShapingAfter);
  // The feature turned off: one glyph per letter.
  run plain = r;
  // Parameter 0 disables the feature, and feature_start is still 0, so it is off for the whole
  // word.
  plain.features = {{tag('l', 'i', 'g', 'a'), 0}};
  EXPECT_EQ(plain.glyphs(a.get()).count, 6u);
}

TEST(Glyphs, OfAMarkShareTheClusterOfItsBase) {
  ptr<IDWriteFontFace> face = dwrite_test::face(u"DejaVu Sans");
  ptr<IDWriteTextAnalyzer> a = analyzer();
  run r{u"q\u0301x", face.get()};
  shaped s = r.glyphs(a.get());
  ASSERT_EQ(s.count, 3u);
  // The mark keeps a glyph of its own at index 1 but maps to its base's glyph 0, which is why x
  // maps to 2, not 1.
  EXPECT_EQ(std::vector<UINT16>(s.clusters), (std::vector<UINT16>{0, 0, 2}));
  EXPECT_TRUE(s.glyph_properties[0].isClusterStart);
  EXPECT_FALSE(s.glyph_properties[1].isClusterStart);
  EXPECT_TRUE(s.glyph_properties[1].isDiacritic);
  std::vector<DWRITE_GLYPH_OFFSET> offsets;
  std::vector<float> advances = r.advances(a.get(), s, 20, 0, &offsets);
  EXPECT_EQ(advances[1], 0) << "the mark does not advance";
  EXPECT_NE(offsets[1].advanceOffset, 0) << "it is moved back over q";
}

TEST(Glyphs, TakeFeaturesOnlyInTheirRange) {
  // Superscript figures from the second unit on.
  ptr<IDWriteFontFace> face = dwrite_test::face(u"Liberation Sans");
  run r{u"44", face.get()};
  r.features = {{tag('s', 'u', 'p', 's'), 1}};
  r.feature_start = 1;
  shaped s = r.glyphs(analyzer().get());
  ASSERT_EQ(s.count, 2u);
  EXPECT_EQ(s.glyphs[0], nominal_glyph(face.get(), '4'));
  EXPECT_NE(s.glyphs[1], nominal_glyph(face.get(), '4'));
}

TEST(Glyphs, TooManyForTheBufferAskForMore) {
  ptr<IDWriteFontFace> face = dwrite_test::face(u"DejaVu Sans");
  run r{u"abc", face.get()};
  shaped s = r.glyphs(analyzer().get(), 2);
  EXPECT_EQ(s.result, E_NOT_SUFFICIENT_BUFFER);
  EXPECT_EQ(s.count, 3u) << "the count needed";
}

TEST(Glyphs, OfARunThatShowsNothingAreSpacesWithoutAdvance) {
  ptr<IDWriteFontFace> face = dwrite_test::face(u"DejaVu Sans");
  ptr<IDWriteTextAnalyzer> a = analyzer();
  run r{u"\t\r\n", face.get()};
  // Makes sure the run takes the no-visual path before its results are judged.
  ASSERT_EQ(r.analysis.shapes, DWRITE_SCRIPT_SHAPES_NO_VISUAL);
  shaped s = r.glyphs(a.get());
  ASSERT_EQ(s.count, 3u);
  for (UINT16 g : s.glyphs) EXPECT_EQ(g, nominal_glyph(face.get(), ' '));
  for (float advance : r.advances(a.get(), s, 16)) EXPECT_EQ(advance, 0);
}

TEST(GlyphPlacements, KernPairsAndKeepThePositionsShapingGave) {
  ptr<IDWriteFontFace> face = dwrite_test::face(u"Liberation Sans");
  run kerned{u"AV", face.get()};
  ptr<IDWriteTextAnalyzer> a = analyzer();
  shaped s = kerned.glyphs(a.get());
  ASSERT_EQ(s.count, 2u);
  float natural = design_advance(face.get(), s.glyphs[0], 20);
  // The half-unit margin keeps a rounding difference from passing for kerning.
  EXPECT_LT(kerned.advances(a.get(), s, 20)[0], natural - 0.5f) << "A moves closer to V";

  // Shaped without kerning: placing the same glyphs without features keeps that.
  run unkerned = kerned;
  // Only shaping sees this setting, since advances() passes no features.
  unkerned.features = {{tag('k', 'e', 'r', 'n'), 0}};
  shaped u = unkerned.glyphs(a.get());
  EXPECT_FLOAT_EQ(kerned.advances(a.get(), u, 20)[0], natural);
  // Another analyzer never shaped them: it shapes again and kerns.
  EXPECT_LT(kerned.advances(analyzer().get(), u, 20)[0], natural - 0.5f);
}

TEST(GlyphPlacements, GdiCompatibleOnesAreWholePixels) {
  ptr<IDWriteFontFace> face = dwrite_test::face(u"DejaVu Sans");
  ptr<IDWriteTextAnalyzer> a = analyzer();
  run r{u"Hello, wide world", face.get()};
  shaped s = r.glyphs(a.get());
  for (float pixels_per_dip : {1.0f, 1.25f}) {
    std::vector<float> advances = r.advances(a.get(), s, 13, pixels_per_dip);
    std::vector<float> natural = r.advances(a.get(), s, 13);
    for (UINT32 i = 0; i < s.count; ++i) {
      // Advances are in DIPs, so they are turned back into pixels first: 9 pixels at 1.25 per DIP
      // are 7.2 DIPs.
      float pixels = advances[i] * pixels_per_dip;
      EXPECT_NEAR(pixels, std::round(pixels), 1e-3) << i;
      // Rounding may move an advance by less than a pixel, which is 0.8 DIP at 1.25 pixels per
      // DIP.
      EXPECT_NEAR(advances[i], natural[i], 1.0f / pixels_per_dip) << i;
    }
  }
}

TEST(GlyphPlacements, OfSidewaysGlyphsAdvanceDownTheLine) {
  ptr<IDWriteFontFace> face = dwrite_test::face(u"DejaVu Sans");
  ptr<IDWriteTextAnalyzer> a = analyzer();
  run r{u"ab", face.get()};
  // Both glyphs() and advances() read this, so it is set before either is called.
  r.sideways = true;
  shaped s = r.glyphs(a.get());
  ASSERT_EQ(s.count, 2u);
  std::vector<float> advances = r.advances(a.get(), s, 10);
  EXPECT_GT(advances[0], 5) << "about a line's height";
  EXPECT_EQ(advances[0], advances[1]) << "both letters have the face's vertical advance";
}

TEST(Glyphs, OfAFaceFromALoadersBytes) {
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ptr<IDWriteFactory> f;
  ASSERT_EQ(
      DWriteCreateFactory(DWRITE_FACTORY_TYPE_ISOLATED, IID_IDWriteFactory, reinterpret_cast<IUnknown**>(f.out())),
      S_OK);
  // Locals are destroyed in reverse order: the face, font, family and collection go before the
  // loaders, and the loaders before the factory they were given. Keep the declarations in this
  // order.
  winapi_testing::memory_fonts loaders(f.get());
  ptr<IDWriteFontCollection> collection;
  ASSERT_EQ(loaders.load(bytes, collection.out()), S_OK);
  ptr<IDWriteFontFamily> family;
  ptr<IDWriteFont> font;
  ptr<IDWriteFontFace> face;
  ASSERT_EQ(collection->GetFontFamily(0, family.out()), S_OK);
  ASSERT_EQ(family->GetFirstMatchingFont(DWRITE_FONT_WEIGHT_NORMAL, DWRITE_FONT_STRETCH_NORMAL, DWRITE_FONT_STYLE_NORMAL,
                                         font.out()),
            S_OK);
  ASSERT_EQ(font->CreateFontFace(face.out()), S_OK);
  run r{u"\u0644\u0627", face.get(), true};
  // analyzer() is not told of the factory above, so shaping has to work from the face alone. One
  // glyph for lam and alef shows that the ligature was found.
  shaped s = r.glyphs(analyzer().get());
  EXPECT_EQ(s.result, S_OK);
  EXPECT_EQ(s.count, 1u) << "shaped with the font's own tables";
}

TEST(Glyphs, RefuseMissingArguments) {
  ptr<IDWriteFontFace> face = dwrite_test::face(u"DejaVu Sans");
  ptr<IDWriteTextAnalyzer> a = analyzer();
  DWRITE_SCRIPT_ANALYSIS analysis{};
  UINT16 clusters[2], glyphs[8];
  DWRITE_SHAPING_TEXT_PROPERTIES tp[2];
  DWRITE_SHAPING_GLYPH_PROPERTIES gp[8];
  // Starts away from zero so that the check after the empty text proves the call wrote it.
  UINT32 count = 99;
  EXPECT_EQ(a->GetGlyphs(u"ab", 2, nullptr, FALSE, FALSE, &analysis, nullptr, nullptr, nullptr, nullptr, 0, 8, clusters,
                         tp, glyphs, gp, &count),
            E_INVALIDARG);
  EXPECT_EQ(a->GetGlyphs(u"ab", 2, face.get(), FALSE, FALSE, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 8,
                         clusters, tp, glyphs, gp, &count),
            E_INVALIDARG);
  // Empty text is not an error: the call succeeds and reports no glyphs.
  EXPECT_EQ(a->GetGlyphs(u"ab", 0, face.get(), FALSE, FALSE, &analysis, nullptr, nullptr, nullptr, nullptr, 0, 8,
                         clusters, tp, glyphs, gp, &count),
            S_OK);
  EXPECT_EQ(count, 0u);
  float advance;
  DWRITE_GLYPH_OFFSET offset;
  // The face, the analysis and an em size of 12 are given, which leaves the zero pixels per DIP as
  // the argument to refuse.
  EXPECT_EQ(
      a->GetGdiCompatibleGlyphPlacements(u"a", clusters, tp, 1, glyphs, gp, 1, face.get(), 12, 0, nullptr, FALSE, FALSE,
                                         FALSE, &analysis, nullptr, nullptr, nullptr, 0, &advance, &offset),
      E_INVALIDARG)
      << "no pixels per DIP";
}

}  // namespace
