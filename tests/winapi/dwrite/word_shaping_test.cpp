// Shaping word by word: a run the analyzer shapes a word at a time gives the glyphs, clusters,
// properties and placements shaping it whole gives (a run whose space kerns is shaped whole);
// a word that comes again is taken from the thread's store, and shaped again in another face.
// The store keeps the words of each face apart however many it holds.
#include <string>
#include <vector>

#include "winapi/dwrite/analysis_fixture.h"
#include "winapi_testing.h"

using namespace dwrite_test;

namespace {

struct shaped_run {
  HRESULT result = E_FAIL;
  std::vector<UINT16> clusters, glyphs;
  std::vector<int> text_flags, glyph_flags;
  std::vector<float> advances;
  std::vector<std::pair<float, float>> offsets;
  bool operator==(const shaped_run&) const = default;
};

// Shapes and places the text at 16 DIPs. `whole`: with two empty feature ranges, which make
// the analyzer shape the run whole while asking for no feature.
shaped_run shape(IDWriteTextAnalyzer* a, IDWriteFontFace* face, const std::u16string& text, bool whole) {
  shaped_run s;
  const UINT32 n = UINT32(text.size()), max = n * 3 / 2 + 16;
  winapi_testing::analysis_recorder r(text);
  analyze(&IDWriteTextAnalyzer::AnalyzeScript, r);
  const DWRITE_SCRIPT_ANALYSIS script = r.scripts.at(0);
  DWRITE_TYPOGRAPHIC_FEATURES none{nullptr, 0};
  const DWRITE_TYPOGRAPHIC_FEATURES* ranges[] = {&none, &none};
  const UINT32 lengths[] = {n - 1, 1};
  std::vector<DWRITE_SHAPING_TEXT_PROPERTIES> text_properties(n);
  std::vector<DWRITE_SHAPING_GLYPH_PROPERTIES> glyph_properties(max);
  s.clusters.resize(n);
  s.glyphs.resize(max);
  UINT32 count = 0;
  s.result = a->GetGlyphs(text.data(), n, face, FALSE, FALSE, &script, u"en-us", nullptr, whole ? ranges : nullptr,
                          whole ? lengths : nullptr, whole ? 2 : 0, max, s.clusters.data(), text_properties.data(),
                          s.glyphs.data(), glyph_properties.data(), &count);
  s.glyphs.resize(count);
  for (UINT32 i = 0; i < n; ++i) s.text_flags.push_back(text_properties[i].canBreakShapingAfter);
  for (UINT32 g = 0; g < count; ++g)
    s.glyph_flags.push_back(glyph_properties[g].isClusterStart | glyph_properties[g].isDiacritic << 1 |
                            glyph_properties[g].isZeroWidthSpace << 2);
  s.advances.resize(count);
  std::vector<DWRITE_GLYPH_OFFSET> offsets(count);
  EXPECT_EQ(a->GetGlyphPlacements(text.data(), s.clusters.data(), text_properties.data(), n, s.glyphs.data(),
                                  glyph_properties.data(), count, face, 16.0f, FALSE, FALSE, &script, u"en-us",
                                  nullptr, nullptr, 0, s.advances.data(), offsets.data()),
            S_OK);
  for (const DWRITE_GLYPH_OFFSET& o : offsets) s.offsets.emplace_back(o.advanceOffset, o.ascenderOffset);
  return s;
}

TEST(WordShaping, GivesWhatShapingTheRunWholeGives) {
  const char16_t* const faces[] = {u"DejaVu Sans", u"DejaVu Serif", u"Liberation Sans", u"Liberation Serif"};
  const std::u16string texts[] = {
      u"Lorem ipsum dolor sit amet, consectetur adipiscing elit.",
      u"  two  spaces  and a trailing one ",
      u"office affluent fjord ffi",                // ligatures inside words
      u"AVATAR Tower Yes, To Wa LT",               // kerning inside words and beside spaces
      u"Row 1234, value 861: cell 12-3 fi L1 11",  // a ligature and digits beside spaces
      u"1\u20442 3\u22154 AVAST WAVY 1111 Tofu",     // fractions, and kerning inside new words
      u"a \u0301b c\u200D d \u200Ce",              // a mark and joiners after spaces keep them
      u"a \uFF9Eb \uFF9F c \U0001F3FB d ka\uFF9E", // so do the sound marks and skin tones shaping joins
      u"\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440 123",
      u"x",
      u"      ",
  };
  ptr<IDWriteTextAnalyzer> a = analyzer();
  for (const char16_t* family : faces) {
    ptr<IDWriteFontFace> face = dwrite_test::face(family);
    for (const std::u16string& text : texts) {
      winapi_testing::forget_shaped_words();
      // Twice by words: the second time every word comes from the store.
      for (int pass = 0; pass < 2; ++pass) {
        shaped_run words = shape(a.get(), face.get(), text, false);
        EXPECT_EQ(words.result, S_OK);
        EXPECT_TRUE(words == shape(a.get(), face.get(), text, true))
            << winapi_test::narrow(family) << ": " << winapi_test::narrow(text.c_str()) << " pass " << pass;
      }
    }
  }
}

TEST(WordShaping, KeepsEachFacesWordsApartAsTheStoreGrows) {
  ptr<IDWriteTextAnalyzer> a = analyzer();
  ptr<IDWriteFontFace> faces[] = {dwrite_test::face(u"DejaVu Sans"),
                                  dwrite_test::face(u"DejaVu Sans", DWRITE_FONT_WEIGHT_BOLD)};
  // Far more distinct words than a context's table starts with room for.
  std::u16string many;
  for (int i = 0; i < 300; ++i) many += u"w" + std::u16string(1, char16_t(u'a' + i % 26)) + char16_t(u'a' + i / 26) + u' ';
  winapi_testing::forget_shaped_words();
  for (int pass = 0; pass < 2; ++pass)
    for (const std::u16string& text : {many, std::u16string(u"Row 12, value 84")})
      for (auto& face : faces) {
        const unsigned before = winapi_testing::shaped_word_count();
        EXPECT_TRUE(shape(a.get(), face.get(), text, false) == shape(a.get(), face.get(), text, true)) << pass;
        if (pass == 1) EXPECT_EQ(winapi_testing::shaped_word_count(), before) << "every word is kept";
      }
}

TEST(WordShaping, ShapesARepeatedWordOnceAndAgainInAnotherFace) {
  ptr<IDWriteTextAnalyzer> a = analyzer();
  ptr<IDWriteFontFace> regular = dwrite_test::face(u"DejaVu Sans");
  ptr<IDWriteFontFace> bold = dwrite_test::face(u"DejaVu Sans", DWRITE_FONT_WEIGHT_BOLD);
  ptr<IDWriteFontFace> kerned_space = dwrite_test::face(u"Liberation Sans");
  winapi_testing::forget_shaped_words();
  const unsigned start = winapi_testing::shaped_word_count();
  auto shaped_since = [&] { return winapi_testing::shaped_word_count() - start; };
  shape(a.get(), regular.get(), u"lorem ipsum lorem", false);
  EXPECT_EQ(shaped_since(), 3u);  // "lorem", " ", "ipsum"
  shape(a.get(), regular.get(), u"ipsum lorem  ipsum", false);
  EXPECT_EQ(shaped_since(), 4u);  // only the double space is new
  shape(a.get(), bold.get(), u"lorem ipsum", false);
  EXPECT_EQ(shaped_since(), 7u);
  // A face whose space kerns with some letters shapes by words where no cut is beside one of
  // them, and whole elsewhere.
  shape(a.get(), kerned_space.get(), u"lorem ipsum", false);
  EXPECT_EQ(shaped_since(), 10u);
  shape(a.get(), kerned_space.get(), u"lorem Tower", false);
  EXPECT_EQ(shaped_since(), 10u);
}

}  // namespace
