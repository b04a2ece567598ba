// Script analysis: runs of one script, characters of no script of their own joining their
// neighbours, control characters marked as showing nothing, and the analyzer's script
// identifiers being ICU's script codes.
#include <unicode/uscript.h>

#include "winapi/dwrite/analysis_fixture.h"

using namespace dwrite_test;
using winapi_testing::analysis_recorder;

namespace {

// One letter per unit: the script's first letter as ICU names it (Latn 'L', Grek 'G',
// Arab 'A', Hebr 'H', Hani 'H'...), lower case where the unit shows nothing.
std::string scripts(const analysis_recorder& r) {
  std::string out;
  for (const DWRITE_SCRIPT_ANALYSIS& a : r.scripts) {
    const char* name = uscript_getShortName(UScriptCode(a.script));
    char c = name ? name[0] : '?';
    out += a.shapes == DWRITE_SCRIPT_SHAPES_NO_VISUAL ? char(c | 0x20) : c;
  }
  return out;
}

struct script_case {
  const char* name;
  std::u16string text;
  const char* scripts;
};

class ScriptCases : public testing::TestWithParam<script_case> {};

TEST_P(ScriptCases, GiveEachUnitItsScript) {
  const script_case& c = GetParam();
  analysis_recorder r(c.text);
  analyze(&IDWriteTextAnalyzer::AnalyzeScript, r);
  EXPECT_EQ(scripts(r), c.scripts);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptCases,
    testing::Values(script_case{"latin_then_greek", u"ab \u03B1\u03B2", "LLLGG"},
                    script_case{"digits_before_letters", u"12 ab", "LLLLL"},
                    script_case{"only_punctuation", u"1, 2", "ZZZZ"},
                    script_case{"combining_mark", u"e\u0301\u05D0\u05B8", "LLHH"},
                    script_case{"controls_show_nothing", u"a\tb\r\nc\u2028", "LlLllLl"},
                    script_case{"arabic_and_digits", u"\u0627\u0644 12", "AAAAA"},
                    script_case{"surrogate_pair", u"\U00010300x", "IIL"},
                    script_case{"han_and_katakana", u"\u6F22\u5B57\u30AB\u30CA", "HHKK"}),
    case_name());

TEST(ScriptAnalysis, ComesInOneCallPerRun) {
  std::u16string text = u"ab\u03B1\u03B2\tcd";
  analysis_recorder r(text, DWRITE_READING_DIRECTION_LEFT_TO_RIGHT, 1);
  analyze(&IDWriteTextAnalyzer::AnalyzeScript, r);
  EXPECT_EQ(r.sink_calls, 4u);
  EXPECT_EQ(r.scripts[0].script, USCRIPT_LATIN);
  EXPECT_EQ(r.scripts[2].script, USCRIPT_GREEK);
  EXPECT_EQ(r.scripts[4].shapes, DWRITE_SCRIPT_SHAPES_NO_VISUAL);
}

}  // namespace
