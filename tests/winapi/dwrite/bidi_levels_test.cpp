// Bidirectional levels: a table of cases (directions, numbers, embeddings, isolates, first
// strong isolates, surrogate pairs) with both the explicit and the resolved level of each
// unit, and the whole of Unicode's BidiCharacterTest.txt run through the analyzer; the cases
// where FriBidi answers otherwise are pinned with their reasons in
// fixtures/bidi_character_differences.txt.
#include <charconv>
#include <cstring>
#include <string_view>

#include "winapi/dwrite/analysis_fixture.h"
#include "support/source_tree.h"

using namespace dwrite_test;
using winapi_testing::analysis_recorder;

namespace {

constexpr auto ltr = DWRITE_READING_DIRECTION_LEFT_TO_RIGHT;
constexpr auto rtl = DWRITE_READING_DIRECTION_RIGHT_TO_LEFT;

struct bidi_case {
  const char* name;
  std::u16string text;
  DWRITE_READING_DIRECTION direction;
  const char* explicit_levels;  // '.' where the level does not matter (removed formatting characters)
  const char* resolved_levels;
};

bool same_levels(const std::string& found, const char* expected) {
  if (found.size() != std::strlen(expected)) return false;
  for (size_t i = 0; i < found.size(); ++i)
    if (expected[i] != '.' && expected[i] != found[i]) return false;
  return true;
}

class BidiLevelCases : public testing::TestWithParam<bidi_case> {};

TEST_P(BidiLevelCases, GiveEachUnitItsExplicitAndResolvedLevel) {
  const bidi_case& c = GetParam();
  analysis_recorder r(c.text, c.direction);
  analyze(&IDWriteTextAnalyzer::AnalyzeBidi, r);
  EXPECT_PRED2(same_levels, levels(r.explicit_levels), c.explicit_levels);
  EXPECT_PRED2(same_levels, levels(r.resolved_levels), c.resolved_levels);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BidiLevelCases,
    testing::Values(bidi_case{"latin_left_to_right", u"abc", ltr, "000", "000"},
                    bidi_case{"numbers_marks_and_controls_left_to_right",
                              std::u16string(u"\0" u"1.5\t(\u00E9\u0301) \u00AD-2\n", 14) + u'\0', ltr,
                              "000000000000000", "000000000000000"},
                    bidi_case{"latin_right_to_left", u"abc", rtl, "111", "222"},
                    bidi_case{"hebrew_then_latin", u"\u05D0\u05D1 cd", ltr, "00000", "11000"},
                    bidi_case{"numbers_after_hebrew", u"\u05D0 12", rtl, "1111", "1122"},
                    bidi_case{"arabic_numbers", u"\u0627 \u0661\u0662", ltr, "0000", "1122"},
                    bidi_case{"embedding", u"a\u202Bb\u202Cc", ltr, "0.1.0", "0.2.0"},
                    bidi_case{"override", u"a\u202Ebc\u202C", ltr, "0.11.", "0.11."},
                    bidi_case{"isolate", u"a\u2067b\u2069c", ltr, "00100", "00200"},
                    bidi_case{"first_strong_isolate_hebrew", u"a\u2068\u05D0b\u2069", ltr, "00110", "00120"},
                    bidi_case{"first_strong_isolate_latin", u"\u05D0\u2068b\u05D0\u2069", rtl, "11221", "11231"},
                    bidi_case{"unmatched_isolate", u"\u2067a\u2068\u05D0", ltr, "0113", "0213"},
                    bidi_case{"surrogate_pair", u"a\U00010800b", ltr, "0000", "0110"},
                    bidi_case{"segment_separator", u"\u05D0\t\u05D1", ltr, "000", "101"}),
    case_name());

TEST(BidiLevels, ComeInOneCallPerRunOfEqualLevels) {
  std::u16string text = u"ab \u05D0\u05D1 cd";
  analysis_recorder r(text, ltr, 2);
  analyze(&IDWriteTextAnalyzer::AnalyzeBidi, r);
  EXPECT_EQ(r.sink_calls, 3u);
}

// ---- Unicode's conformance test ----

struct bidi_character_case {
  int line;
  std::string_view fields;
  std::u16string text;
  DWRITE_READING_DIRECTION direction;
  std::vector<int> levels;  // -1: removed by X9
};

// The text before the next `separator` (all of it without one), taken off the front of `rest`.
std::string_view take_field(std::string_view& rest, char separator) {
  size_t end = rest.find(separator);
  std::string_view field = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  return field;
}

// Reads a line of the file into c (its buffers reused from the line before); false for a
// comment or a line of fewer than four fields.
bool read_bidi_character_case(std::string_view line, bidi_character_case& c) {
  if (line.empty() || line[0] == '#') return false;
  std::string_view rest = line, f[4];
  size_t count = 0;
  while (count < 4 && !rest.empty()) f[count++] = take_field(rest, ';');
  if (count < 4) return false;
  c.fields = line;
  c.text.clear();
  c.levels.clear();
  // An automatic direction is tested as the paragraph level it resolves to.
  c.direction = f[2] == "1" ? rtl : ltr;
  for (std::string_view points = f[0], levels = f[3]; !points.empty();) {
    std::string_view p = take_field(points, ' '), l = take_field(levels, ' ');
    if (p.empty()) continue;
    uint32_t cp = 0;
    std::from_chars(p.data(), p.data() + p.size(), cp, 16);
    int level = -1;
    if (l != "x") std::from_chars(l.data(), l.data() + l.size(), level);
    append_utf16(c.text, char32_t(cp));
    while (c.levels.size() < c.text.size()) c.levels.push_back(level);
  }
  return true;
}

// The file's 90,000 lines are read at once and each case analysed as it is read: a stream per
// line, or all the cases kept, cost more than the analysis.
TEST(BidiCharacterConformance, MatchesUnicodesTestButForThePinnedDifferences) {
  const std::string file = read_file("/usr/share/unicode/BidiCharacterTest.txt");
  ptr<IDWriteTextAnalyzer> a = analyzer();
  std::set<int> differing;
  std::string report;
  bidi_character_case c;
  size_t cases = 0;
  std::string_view rest = file;
  for (c.line = 1; !rest.empty(); ++c.line) {
    if (!read_bidi_character_case(take_field(rest, '\n'), c)) continue;
    ++cases;
    analysis_recorder r(c.text, c.direction, 1 + c.line % 4);
    ASSERT_EQ(a->AnalyzeBidi(&r, 0, UINT32(c.text.size()), &r), S_OK) << "line " << c.line;
    ASSERT_EQ(r.faults, "") << "line " << c.line;
    bool same = true;
    for (size_t i = 0; i < c.levels.size(); ++i)
      same = same && (c.levels[i] < 0 || c.levels[i] == r.resolved_levels[i]);
    if (!same) {
      differing.insert(c.line);
      report += "line " + std::to_string(c.line) + ": " + std::string(c.fields) + " found " + levels(r.resolved_levels) + "\n";
    }
  }
  ASSERT_GT(cases, 90000u) << "unicode-data's BidiCharacterTest.txt is missing";
  EXPECT_EQ(differing, pinned_lines("winapi/dwrite/fixtures/bidi_character_differences.txt")) << report;
}

}  // namespace
