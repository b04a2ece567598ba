// Line breakpoints: a table of cases (mandatory, possible and forbidden breaks, white space
// and soft hyphens, the text's edges, a range inside a text), and the whole of Unicode's
// LineBreakTest.txt run through the analyzer with the text served in small pieces and cut
// into locale ranges; the cases where the analyzer answers otherwise are pinned with their
// reasons in fixtures/line_break_differences.txt.
#include <fstream>
#include <iterator>
#include <sstream>

#include "winapi/dwrite/analysis_fixture.h"
#include "winapi/test_text.h"

using namespace dwrite_test;
using winapi_testing::analysis_recorder;

namespace {

struct break_case {
  const char* name;
  std::u16string text;
  const char* conditions;  // see break_conditions
};

class LineBreakpointCases : public testing::TestWithParam<break_case> {};

TEST_P(LineBreakpointCases, GiveTheConditionOnEachSideOfEveryUnit) {
  const break_case& c = GetParam();
  analysis_recorder r(c.text);
  analyze(&IDWriteTextAnalyzer::AnalyzeLineBreakpoints, r);
  EXPECT_EQ(break_conditions(r), c.conditions);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineBreakpointCases,
    testing::Values(break_case{"words", u"ab cd", "xxx/x/"},
                    break_case{"line_feed", u"a\nb", "xx!/"},
                    break_case{"carriage_return_line_feed", u"a\r\nb", "xxx!/"},
                    break_case{"line_feed_at_the_end", u"a\n", "xx!"},
                    break_case{"no_break_space", u"a\u00A0b", "xxx/"},
                    break_case{"soft_hyphen", u"ab\u00ADcd", "xxx/x/"},
                    break_case{"hyphen", u"ab-cd", "xxx/x/"},
                    break_case{"ideographs", u"\u6F22\u5B57\u3002", "x/x/"},
                    break_case{"surrogate_pair_and_mark", u"a\U0001F600b\u0301 c", "x/x/xx//"},
                    break_case{"opening_punctuation", u"a (b)", "xx/xx/"},
                    break_case{"empty_with_one_unit", u" ", "x/"}),
    case_name());

TEST(LineBreakpoints, MarkWhiteSpaceAndSoftHyphens) {
  std::u16string text = u"a b\u00A0c\td\u00ADe\u3000f";
  analysis_recorder r(text);
  analyze(&IDWriteTextAnalyzer::AnalyzeLineBreakpoints, r);
  std::string white, soft;
  for (const DWRITE_LINE_BREAKPOINT& b : r.breakpoints) {
    white += b.isWhitespace ? 'w' : '-';
    soft += b.isSoftHyphen ? 's' : '-';
  }
  EXPECT_EQ(white, "-w-w-w---w-");
  EXPECT_EQ(soft, "-------s---");
}

TEST(LineBreakpoints, OfARangeSeeTheTextAroundIt) {
  // The break before "cd" depends on the space before the range, the one after it on the
  // space after; only the range is reported.
  std::u16string text = u"ab cd ef";
  analysis_recorder r(text, DWRITE_READING_DIRECTION_LEFT_TO_RIGHT, 1);
  ASSERT_EQ(analyzer()->AnalyzeLineBreakpoints(&r, 3, 2, &r), S_OK);
  EXPECT_EQ(r.faults, "");
  EXPECT_EQ(r.breakpoints[3].breakConditionBefore, DWRITE_BREAK_CONDITION_CAN_BREAK);
  EXPECT_EQ(r.breakpoints[3].breakConditionAfter, DWRITE_BREAK_CONDITION_MAY_NOT_BREAK);
  EXPECT_EQ(r.breakpoints[4].breakConditionAfter, DWRITE_BREAK_CONDITION_MAY_NOT_BREAK);
  EXPECT_EQ(r.breakpoints[2].breakConditionAfter, 0) << "outside the range";
  EXPECT_EQ(r.breakpoints[5].breakConditionBefore, 0) << "outside the range";
}

TEST(LineBreakpoints, FollowTheLocaleOfEachRange) {
  // Japanese lets a line start with a small kana, the root rules do not; one report per
  // locale range.
  std::u16string text = u"\u3042\u3041\u3042\u3042\u3041\u3042";
  analysis_recorder r(text, DWRITE_READING_DIRECTION_LEFT_TO_RIGHT, 0, {{3, u"en-us"}, {3, u"ja-jp"}});
  analyze(&IDWriteTextAnalyzer::AnalyzeLineBreakpoints, r);
  EXPECT_EQ(r.sink_calls, 2u);
  EXPECT_EQ(r.locale_calls, 2u);
  EXPECT_EQ(break_conditions(r), "xx/////");
}

TEST(LineBreakpoints, OfLettersDigitsSpacesHyphensAndPlaceholdersAgreeWithTheIteratorInEveryLocale) {
  // Such text takes a way of its own past ICU's iterator; strings of every mix, leading and
  // trailing spaces, hyphens and placeholders (U+0000) and runs of them, in locales with
  // tailored rules, each broken both ways.
  const char16_t* const locales[] = {u"en-us", u"ja-jp", u"fi-fi", u"zh-cn", u"sv-se", u"de-de", u""};
  const char16_t alphabet[] = {u'a', u'Z', u'q', u'0', u'9', u' ', u' ', u'-', u'-', u'\0', u'\0', 0};
  auto breaks = [](const std::u16string& text, const char16_t* locale, bool space_breaks) {
    winapi_testing::set_space_breaks(space_breaks);
    analysis_recorder r(text, DWRITE_READING_DIRECTION_LEFT_TO_RIGHT, 0, {{UINT32(text.size()), locale}});
    analyze(&IDWriteTextAnalyzer::AnalyzeLineBreakpoints, r);
    winapi_testing::set_space_breaks(true);
    return break_conditions(r);
  };
  uint32_t seed = 7;
  for (int i = 0; i < 600; ++i) {
    std::u16string text;
    for (size_t n = 1 + (seed = seed * 1103515245u + 12345u) % 11; n > 0; --n)
      text += alphabet[((seed = seed * 1103515245u + 12345u) >> 16) % (std::size(alphabet) - 1)];
    for (const char16_t* locale : locales)
      EXPECT_EQ(breaks(text, locale, true), breaks(text, locale, false))
          << "\"" << winapi_test::narrow(text) << "\" in \"" << winapi_test::narrow(locale) << "\"";
  }
}

// ---- Unicode's conformance test ----

struct line_break_case {
  int line;
  std::u16string text;
  std::string expected;  // 'x' or '/' per boundary, edges included
};

std::vector<line_break_case> read_line_break_test() {
  std::vector<line_break_case> cases;
  std::ifstream in("/usr/share/unicode/auxiliary/LineBreakTest.txt");
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = line.substr(0, line.find('#'));
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    line_break_case c{number, {}, {}};
    std::istringstream fields(line);
    for (std::string field; fields >> field;) {
      if (field == "\xC3\x97") {
        c.expected += 'x';  // ×
      } else if (field == "\xC3\xB7") {
        c.expected += '/';  // ÷
      } else {
        char32_t cp = char32_t(std::stoul(field, nullptr, 16));
        if (cp > 0xFFFF) c.expected += 'x';  // inside the pair
        append_utf16(c.text, cp);
      }
    }
    cases.push_back(std::move(c));
  }
  return cases;
}

TEST(LineBreakConformance, MatchesUnicodesTestButForThePinnedDifferences) {
  std::vector<line_break_case> cases = read_line_break_test();
  ASSERT_GT(cases.size(), 7000u) << "unicode-data's LineBreakTest.txt is missing";
  ptr<IDWriteTextAnalyzer> a = analyzer();
  std::set<int> differing;
  std::string report;
  for (const line_break_case& c : cases) {
    // Pieces of one to three units and two locale ranges make the analyzer read and report
    // in many calls.
    UINT32 n = UINT32(c.text.size());
    analysis_recorder r(c.text, DWRITE_READING_DIRECTION_LEFT_TO_RIGHT, 1 + c.line % 3,
                        {{n / 2, u"en-us"}, {n - n / 2, u"en"}});
    ASSERT_EQ(a->AnalyzeLineBreakpoints(&r, 0, n, &r), S_OK) << "line " << c.line;
    ASSERT_EQ(r.faults, "") << "line " << c.line;
    std::string found = break_conditions(r);
    for (char& ch : found)
      if (ch == '!') ch = '/';
    if (found != c.expected) {
      differing.insert(c.line);
      report += "line " + std::to_string(c.line) + ": expected " + c.expected + ", found " + found + "\n";
    }
  }
  EXPECT_EQ(differing, pinned_lines("winapi/dwrite/fixtures/line_break_differences.txt")) << report;
}

}  // namespace
