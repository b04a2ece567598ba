// The layer's Uniscribe: items against DirectWrite's analyses of the same text (scripts,
// resolved levels, runs that show nothing), break attributes against its line breakpoints,
// and glyphs, clusters and advances against hb-shape's for the same font, in visual order
// for right-to-left runs; the refusals (short buffers, missing arguments, a cache without a
// font).
#include <gtest/gtest.h>
#include <unicode/ubrk.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "analysis_recorder.h"
#include "support/run_program.h"
#include "usp10.h"
#include "windows.h"
#include "winapi/dwrite/analysis_fixture.h"
#include "winapi/test_text.h"

namespace {

// hb_shape reads this file directly, while shaping_dc selects its font by face name. Glyph numbers
// and advances can only be compared while both lead to the same font.
constexpr const char* dejavu_sans_file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Answers the items plus the end item, so item k covers the units from items[k].iCharPos up to
// items[k + 1].iCharPos. The text must not be empty, since ScriptItemize refuses a length of 0.
// Failures here are only recorded, so callers still get at least one entry.
std::vector<SCRIPT_ITEM> itemize(const std::u16string& text, bool right_to_left) {
  SCRIPT_CONTROL control{};
  SCRIPT_STATE state{};
  // The starting level sets the paragraph's direction: 1 is right to left, 0 left to right.
  state.uBidiLevel = right_to_left ? 1 : 0;
  // Goes before ScriptItemize, which reads the digit settings this call leaves in control and
  // state.
  EXPECT_EQ(ScriptApplyDigitSubstitution(nullptr, &control, &state), S_OK);
  // At worst each unit is an item of its own, and the end item takes one entry more.
  std::vector<SCRIPT_ITEM> items(text.size() + 1);
  int count = 0;
  EXPECT_EQ(ScriptItemize(text.data(), int(text.size()), int(items.size()), &control, &state, items.data(), &count),
            S_OK);
  // The count leaves out the end item; keeping it gives the last item its limit.
  items.resize(size_t(count) + 1);
  return items;
}

// Between them the texts mix scripts and directions, digits in Arabic text, control characters and
// a line separator, explicit embedding marks, a surrogate pair and a combining mark.
const char16_t* const analysed_texts[] = {
    u"plain words",
    u"abc \u05E9\u05DC\u05D5\u05DD def",
    u"\u0633\u0644\u0627\u0645 123 abc",
    u"a\nb\tc\u2028d",
    u"\u65E5\u672C\u8A9E\u3068English",
    u"\u202Bembedded\u202C x",
    u"emoji \U0001F600 and \u0301 mark",
};

// Each unit's item carries DirectWrite's script and resolved level for it.
TEST(Uniscribe, ItemsAgreeWithDirectWritesAnalyses) {
  // Both directions are needed because levels depend on the paragraph's: "plain words" resolves to
  // level 0 left to right, but to level 2 right to left.
  for (const char16_t* t : analysed_texts)
    for (bool rtl : {false, true}) {
      std::u16string text(t);
      SCOPED_TRACE(winapi_test::narrow(text) + (rtl ? " rtl" : " ltr"));
      // The recorder must get the same direction as itemize, or the resolved levels would differ
      // for that reason alone.
      winapi_testing::analysis_recorder r(text, rtl ? DWRITE_READING_DIRECTION_RIGHT_TO_LEFT
                                                    : DWRITE_READING_DIRECTION_LEFT_TO_RIGHT);
      ASSERT_EQ(r.analyze(dwrite_test::analyzer().get()), S_OK);
      std::vector<SCRIPT_ITEM> items = itemize(text, rtl);
      // One item and the end are the least that the accesses below need, so the test stops here
      // with fewer.
      ASSERT_GE(items.size(), 2u);
      EXPECT_EQ(items.front().iCharPos, 0);
      EXPECT_EQ(items.back().iCharPos, int(text.size())) << "the end item";
      for (size_t k = 0; k + 1 < items.size(); ++k) {
        const SCRIPT_ANALYSIS& a = items[k].a;
        // Strictly rising starts rule out empty items. With the first at 0 and the end at the
        // text's length, the loop below visits each unit exactly once.
        EXPECT_LT(items[k].iCharPos, items[k + 1].iCharPos);
        // Odd levels run right to left, even ones left to right.
        EXPECT_EQ(a.fRTL, a.s.uBidiLevel & 1);
        for (int i = items[k].iCharPos; i < items[k + 1].iCharPos; ++i) {
          EXPECT_EQ(a.eScript, r.scripts[size_t(i)].script) << i;
          EXPECT_EQ(a.s.uBidiLevel, r.resolved_levels[size_t(i)]) << i;
          EXPECT_EQ(a.fNoGlyphIndex, (r.scripts[size_t(i)].shapes & DWRITE_SCRIPT_SHAPES_NO_VISUAL) != 0) << i;
        }
        // Without this check, an itemizer that cut the text at every unit would also pass.
        if (k > 0) {
          const SCRIPT_ANALYSIS& b = items[k - 1].a;
          EXPECT_TRUE(b.eScript != a.eScript || b.s.uBidiLevel != a.s.uBidiLevel || b.fNoGlyphIndex != a.fNoGlyphIndex)
              << "items end only where something changes";
        }
      }
    }
}

TEST(Uniscribe, ItemizingRefusals) {
  std::u16string text = u"abc \u05D0\u05D1 def";
  SCRIPT_ITEM items[3];
  int count = -1;
  EXPECT_EQ(ScriptItemize(text.data(), int(text.size()), 3, nullptr, nullptr, items, &count), E_OUTOFMEMORY)
      << "three items and the end need four entries";
  // From here on the capacity of four would do, so each refusal comes from the one argument that
  // is wrong.
  EXPECT_EQ(ScriptItemize(text.data(), int(text.size()), 4, nullptr, nullptr, nullptr, &count), E_INVALIDARG);
  EXPECT_EQ(ScriptItemize(text.data(), 0, 4, nullptr, nullptr, items, &count), E_INVALIDARG);
  // One entry cannot hold even a single item and the end. That counts as a bad argument, unlike
  // the three entries above, which are valid but too few for this text.
  EXPECT_EQ(ScriptItemize(text.data(), int(text.size()), 1, nullptr, nullptr, items, &count), E_INVALIDARG);
  EXPECT_EQ(ScriptApplyDigitSubstitution(nullptr, nullptr, nullptr), E_INVALIDARG);
}

// Soft breaks where DirectWrite can break before a unit; white space as it says, but not a unit
// after which the line must break.
TEST(Uniscribe, BreakAttributesAgreeWithDirectWritesBreakpoints) {
  const char16_t* texts[] = {u"two words here", u"a\nb", u"soft\u00ADhyphen and-dash", u"\u65E5\u672C\u8A9E\u3067\u3059",
                             u"tab\there  spaces", u"e\u0301t\u00E9 \U0001F600!"};
  for (const char16_t* t : texts) {
    std::u16string text(t);
    SCOPED_TRACE(winapi_test::narrow(text));
    winapi_testing::analysis_recorder r(text);
    ASSERT_EQ(r.analyze(dwrite_test::analyzer().get()), S_OK);
    std::vector<SCRIPT_ITEM> items = itemize(text, false);
    std::vector<SCRIPT_LOGATTR> attributes(text.size());
    // The whole text goes through one call with the first item's analysis, however many items it
    // has, so that attributes and breakpoints line up by unit.
    ASSERT_EQ(ScriptBreak(text.data(), int(text.size()), &items[0].a, attributes.data()), S_OK);
    for (size_t i = 0; i < text.size(); ++i) {
      const DWRITE_LINE_BREAKPOINT& b = r.breakpoints[i];
      // Nothing precedes the first unit, so it has no soft break. A forced break does not count
      // either: in "a\nb" the line must break before b, so b's flag stays 0.
      EXPECT_EQ(attributes[i].fSoftBreak, i > 0 && b.breakConditionBefore == DWRITE_BREAK_CONDITION_CAN_BREAK) << i;
      EXPECT_EQ(attributes[i].fWhiteSpace, b.isWhitespace && b.breakConditionAfter != DWRITE_BREAK_CONDITION_MUST_BREAK)
          << i;
    }
  }
  // Fixed expectations, independent of DirectWrite. The units are a, b, space, c, d and the
  // combining mark, at 0 to 5.
  std::u16string text = u"ab cd\u0301";
  SCRIPT_LOGATTR a[6];
  SCRIPT_ANALYSIS analysis{};
  ASSERT_EQ(ScriptBreak(text.data(), 6, &analysis, a), S_OK);
  EXPECT_EQ(a[2].fWhiteSpace, 1);
  EXPECT_EQ(a[3].fSoftBreak, 1);
  // The flags are single bits, so a sum of 2 means both are set, and the sum of 0 below means
  // neither is.
  EXPECT_EQ(a[0].fWordStop + a[3].fWordStop, 2) << "words start at a and c";
  EXPECT_EQ(a[1].fWordStop + a[2].fWordStop, 0);
  EXPECT_EQ(a[5].fCharStop, 0) << "a combining mark continues its character";
  EXPECT_EQ(a[4].fCharStop, 1);
  EXPECT_EQ(ScriptBreak(text.data(), 6, nullptr, a), E_INVALIDARG);
}

// Word stops of ASCII text agree with ICU's word iterator on random strings of every class the
// word rules tell apart, and on real text.
TEST(Uniscribe, WordStopsOfAsciiTextAgreeWithIcu) {
  // The character after \x0c must not be a hex digit, or the escape would swallow it; the hyphen
  // ends it.
  const std::u16string alphabet = u"aZq09.,;:'_ \r\n\t\x0b\x0c-!\"()/";
  UErrorCode status = U_ZERO_ERROR;
  UBreakIterator* words = ubrk_open(UBRK_WORD, "", nullptr, 0, &status);
  ASSERT_TRUE(U_SUCCESS(status));
  // A fixed seed gives the same strings on each run. It must not be 0, because the shifts and xors
  // below would then yield 0 forever.
  uint32_t x = 12345;
  auto next = [&](uint32_t range) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    return x % range;
  };
  std::vector<std::u16string> texts = {u"can't e.g. 3.14 1,000,000 a_b __ _ x__1 a:b http://x.y/z\r\n end."};
  for (int n = 0; n < 3000; ++n) {
    std::u16string t;
    // Lengths run from 1 to 12, so no text is empty.
    for (uint32_t len = 1 + next(12); len > 0; --len) t += alphabet[next(uint32_t(alphabet.size()))];
    texts.push_back(t);
  }
  for (const std::u16string& t : texts) {
    std::vector<SCRIPT_LOGATTR> a(t.size());
    SCRIPT_ANALYSIS analysis{};
    ASSERT_EQ(ScriptBreak(t.data(), int(t.size()), &analysis, a.data()), S_OK);
    // Starts as all zeros, so units inside a segment expect no word stop.
    std::vector<int> expected(t.size());
    ubrk_setText(words, reinterpret_cast<const UChar*>(t.data()), int32_t(t.size()), &status);
    // The rule status belongs to the boundary returned last, and so describes the segment from
    // start to end; it must be read before the next step. For "ab c" the boundaries are 0, 2, 3
    // and 4: units 0 and 3 start words, while the space at 2 has status none.
    for (int32_t start = ubrk_first(words), end = ubrk_next(words); end != UBRK_DONE; start = end, end = ubrk_next(words))
      expected[size_t(start)] = ubrk_getRuleStatus(words) != UBRK_WORD_NONE;
    for (size_t i = 0; i < t.size(); ++i)
      ASSERT_EQ(int(a[i].fWordStop), expected[i]) << winapi_test::narrow(t) << " at " << i;
  }
  ubrk_close(words);
}

// The numbers stay in the font's design units; the test scales them to pixels.
struct hb_glyph {
  unsigned glyph, cluster;  // cluster: a code point of the text
  int advance, dx, dy;
};

// hb-shape's glyphs for the text (visual order) in design units; empty when it did not run.
std::vector<hb_glyph> hb_shape(const char* font, const std::u16string& text) {
  std::string utf8 = winapi_test::narrow(text);
  winapi_test::program_run run = winapi_test::run_program(
      "/usr/bin/hb-shape", {"--output-format=json", "--no-glyph-names", font, utf8});
  std::vector<hb_glyph> out;
  // An empty answer makes the caller's glyph count check fail, so a failed run does not pass
  // unnoticed.
  if (run.exit_code != 0) return out;
  // Matches the fields only in this order, with whole numbers. The vertical advance is matched but
  // not captured.
  std::regex entry(R"(\{"g":(\d+),"cl":(\d+),"dx":(-?\d+),"dy":(-?\d+),"ax":(-?\d+),"ay":-?\d+\})");
  // Capture 5, the advance, comes before the offsets in captures 3 and 4, to follow the order of
  // hb_glyph's fields.
  for (std::sregex_iterator it(run.output.begin(), run.output.end(), entry), end; it != end; ++it)
    out.push_back({unsigned(std::stoul((*it)[1])), unsigned(std::stoul((*it)[2])), std::stoi((*it)[5]),
                   std::stoi((*it)[3]), std::stoi((*it)[4])});
  return out;
}

// The UTF-16 index of each code point of the text, and the end.
std::vector<size_t> utf16_index_of_code_points(const std::u16string& text) {
  std::vector<size_t> index;
  // Skips a low surrogate only when a high one precedes it, so a lone surrogate counts as a code
  // point. For "a\U0001F600b" the result is 0, 1, 3, 4.
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] >= 0xDC00 && text[i] < 0xE000 && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] < 0xDC00))
      index.push_back(i);
  index.push_back(text.size());
  return index;
}

// A memory device context with a DejaVu Sans font of 20 pixels selected.
struct shaping_dc {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font;
  HGDIOBJ previous;
  // Must start null: the first ScriptShape call with a device context fills it, and later calls
  // reuse it.
  SCRIPT_CACHE cache = nullptr;
  shaping_dc() {
    LOGFONTW lf{};
    // A negative height asks for an em of 20 pixels rather than a cell of that height; the scale
    // used against hb-shape depends on it.
    lf.lfHeight = -20;
    lf.lfWeight = FW_NORMAL;
    // copy writes no terminator; the zeroed structure and the limit of LF_FACESIZE - 1 leave one
    // in place.
    std::u16string(u"DejaVu Sans").copy(lf.lfFaceName, LF_FACESIZE - 1);
    font = CreateFontIndirectW(&lf);
    previous = SelectObject(dc, font);
  }
  ~shaping_dc() {
    // The font must leave the context before it is deleted, so the previous one is selected back
    // first, and the context goes last.
    ScriptFreeCache(&cache);
    SelectObject(dc, previous);
    DeleteObject(font);
    DeleteDC(dc);
  }
};

TEST(Uniscribe, GlyphsClustersAndAdvancesAgreeWithHbShape) {
  if (!std::filesystem::exists("/usr/bin/hb-shape")) GTEST_SKIP() << "hb-shape (libharfbuzz-bin) is not installed";
  const char16_t* texts[] = {
      u"Hello", u"office fluff", u"\u0633\u0644\u0627\u0645",  // Arabic, joined
      u"\u0644\u0627",                                           // lam-alef: one ligature glyph
      u"\u05E9\u05DC\u05D5\u05DD", u"e\u0301a\u0308",            // Hebrew; combining marks
      u"\u0628\u0650\u0633\u0652\u0645\u0650",                            // Arabic marks moved sideways
      u"The quick brown fox jumps over the lazy dog, twice: 1234567890.",  // long enough to drift
  };
  shaping_dc s;
  for (const char16_t* t : texts) {
    std::u16string text(t);
    SCOPED_TRACE(winapi_test::narrow(text));
    std::vector<SCRIPT_ITEM> items = itemize(text, false);
    // ScriptShape takes one run at a time, so each text must stay a single item. The Hebrew and
    // Arabic ones still become right-to-left runs, although the paragraph is left to right.
    ASSERT_EQ(items.size(), 2u) << "one item";
    SCRIPT_ANALYSIS a = items[0].a;
    // Room for one and a half glyphs per unit plus 16, the usual Uniscribe estimate: 23 for
    // "Hello". Clusters go by unit, not by glyph.
    std::vector<WORD> glyphs(text.size() * 3 / 2 + 16), clusters(text.size());
    std::vector<SCRIPT_VISATTR> attributes(glyphs.size());
    int count = 0;
    ASSERT_EQ(ScriptShape(s.dc, &s.cache, text.data(), int(text.size()), int(glyphs.size()), &a, glyphs.data(),
                          clusters.data(), attributes.data(), &count),
              S_OK);
    std::vector<int> advances(static_cast<size_t>(count));
    std::vector<GOFFSET> offsets(static_cast<size_t>(count));
    ABC abc{};
    ASSERT_EQ(ScriptPlace(s.dc, &s.cache, glyphs.data(), count, attributes.data(), &a, advances.data(),
                          offsets.data(), &abc),
              S_OK);
    std::vector<hb_glyph> expected = hb_shape(dejavu_sans_file, text);
    ASSERT_EQ(size_t(count), expected.size());
    std::vector<size_t> unit_of = utf16_index_of_code_points(text);
    // An em of 2048 design units is 20 pixels, so an advance of 1024 becomes 10.
    const double scale = 20.0 / 2048;
    long total = 0;
    double pen = 0;
    for (int g = 0; g < count; ++g) {
      EXPECT_EQ(glyphs[size_t(g)], expected[size_t(g)].glyph) << g;
      // Whole pixels that keep the pen within half a pixel of hb-shape's, however long the run.
      double before = pen;
      pen += expected[size_t(g)].advance * scale;
      // Rounding the pen instead of each advance stops errors adding up. Three advances of 10.4
      // put the pen at 10.4, 20.8 and 31.2, so they become 10, 11 and 10: 31 in all, where
      // rounding each alone gives 30.
      EXPECT_EQ(advances[size_t(g)], std::lround(pen) - std::lround(before)) << g;
      // hb-shape's offsets run rightwards, Uniscribe's along the run.
      EXPECT_EQ(offsets[size_t(g)].du, std::lround(expected[size_t(g)].dx * scale) * (a.fRTL ? -1 : 1)) << g;
      EXPECT_EQ(offsets[size_t(g)].dv, std::lround(expected[size_t(g)].dy * scale)) << g;
      total += advances[size_t(g)];
    }
    // The B width alone is expected to carry the run's whole advance.
    EXPECT_EQ(long(abc.abcB), total);
    EXPECT_NEAR(double(total), pen, 0.5);
    // Each unit's cluster entry is a glyph of its cluster: the one hb-shape puts first in
    // logical order (rightmost of a right-to-left run).
    for (size_t i = 0; i < text.size(); ++i) {
      // Stops the test on a bad entry, because the lines below use it as an index.
      ASSERT_LT(clusters[i], count);
      // Goes from the unit to its glyph, to that glyph's code point, to the UTF-16 index where the
      // cluster starts.
      size_t start = unit_of[expected[clusters[i]].cluster];
      EXPECT_LE(start, i) << i;
      // No other cluster may start after this one and at or before the unit. With starts at 0, 1
      // and 3, unit 2 must lead to 1; an entry leading to 0 fails because 1 lies between.
      for (const hb_glyph& e : expected) EXPECT_FALSE(unit_of[e.cluster] > start && unit_of[e.cluster] <= i) << i;
      // Glyphs are in visual order, so the logically first glyph of a right-to-left cluster has
      // the highest index, and its right neighbour must belong to another cluster. Testing for the
      // last glyph first keeps the index in range.
      if (a.fRTL) EXPECT_TRUE(clusters[i] == count - 1 || unit_of[expected[clusters[i] + 1].cluster] != start) << i;
      else EXPECT_TRUE(clusters[i] == 0 || unit_of[expected[clusters[i] - 1].cluster] != start) << i;
    }
  }
}

TEST(Uniscribe, LamAlefIsOneClusterOfOneGlyph) {
  shaping_dc s;
  std::u16string text = u"\u0644\u0627";
  SCRIPT_ANALYSIS a = itemize(text, true)[0].a;
  ASSERT_EQ(a.fRTL, 1);
  WORD glyphs[8], clusters[2];
  SCRIPT_VISATTR attributes[8];
  int count = 0;
  ASSERT_EQ(ScriptShape(s.dc, &s.cache, text.data(), 2, 8, &a, glyphs, clusters, attributes, &count), S_OK);
  // Two letters share glyph 0, so both cluster entries below point to it, and it starts the
  // cluster.
  EXPECT_EQ(count, 1);
  EXPECT_EQ(clusters[0], 0);
  EXPECT_EQ(clusters[1], 0);
  EXPECT_EQ(attributes[0].fClusterStart, 1);
}

TEST(Uniscribe, ShapingRefusals) {
  shaping_dc s;
  std::u16string text = u"a run of many glyphs";
  SCRIPT_ANALYSIS a = itemize(text, false)[0].a;
  std::vector<WORD> glyphs(64), clusters(text.size());
  std::vector<SCRIPT_VISATTR> attributes(64);
  int count = 0;
  EXPECT_EQ(ScriptShape(s.dc, &s.cache, text.data(), int(text.size()), 5, &a, glyphs.data(), clusters.data(),
                        attributes.data(), &count),
            E_OUTOFMEMORY)
      << "five glyphs do not hold the run";
  // A separate cache, because s.cache was already used with a real context and could hold a font;
  // E_PENDING shows only without one.
  SCRIPT_CACHE fresh = nullptr;
  EXPECT_EQ(ScriptShape(nullptr, &fresh, text.data(), int(text.size()), 64, &a, glyphs.data(), clusters.data(),
                        attributes.data(), &count),
            E_PENDING)
      << "no font yet";
  // A handle that is not null but names no context is a bad argument, not a request to try again
  // with a context.
  EXPECT_EQ(ScriptShape(reinterpret_cast<HDC>(0x1234), &fresh, text.data(), int(text.size()), 64, &a, glyphs.data(),
                        clusters.data(), attributes.data(), &count),
            E_INVALIDARG);
  EXPECT_EQ(ScriptShape(s.dc, nullptr, text.data(), int(text.size()), 64, &a, glyphs.data(), clusters.data(),
                        attributes.data(), &count),
            E_INVALIDARG);
  // Once a context gave the cache its font, it shapes and places without one.
  ASSERT_EQ(ScriptShape(s.dc, &s.cache, text.data(), int(text.size()), 64, &a, glyphs.data(), clusters.data(),
                        attributes.data(), &count),
            S_OK);
  std::vector<int> advances(static_cast<size_t>(count)), again(static_cast<size_t>(count));
  // The offsets and the ABC widths are optional here, and the null context shows that the cache
  // alone is enough.
  ASSERT_EQ(ScriptPlace(nullptr, &s.cache, glyphs.data(), count, attributes.data(), &a, advances.data(), nullptr,
                        nullptr),
            S_OK);
  // Glyphs other than those last shaped take their own hinted advances.
  std::reverse(glyphs.begin(), glyphs.begin() + count);
  ASSERT_EQ(ScriptPlace(s.dc, &s.cache, glyphs.data(), count, attributes.data(), &a, again.data(), nullptr, nullptr),
            S_OK);
  // Puts the advances back in the order of the first placement, so that equal indexes mean the
  // same glyph again.
  std::reverse(again.begin(), again.end());
  // In the run an advance follows the rounded pen, so it can differ by a pixel from the same
  // glyph's advance taken alone.
  for (int g = 0; g < count; ++g) EXPECT_NEAR(again[size_t(g)], advances[size_t(g)], 1) << g;
  // Freeing a cache that got no font succeeds; only a missing pointer to the cache is refused.
  EXPECT_EQ(ScriptFreeCache(&fresh), S_OK);
  EXPECT_EQ(ScriptFreeCache(nullptr), E_INVALIDARG);
}

}  // namespace
