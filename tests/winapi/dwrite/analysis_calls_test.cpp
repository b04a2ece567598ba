// How the analyses talk to the program's source and sink: text handed out in pieces of any
// size gives the same results as whole text, a failing sink call ends the analysis with its
// failure, and ranges past the text or missing objects are handled.
#include "winapi/dwrite/analysis_fixture.h"

using namespace dwrite_test;
using winapi_testing::analysis_recorder;

namespace {

// Each test passes one analysis_recorder as both source and sink, then looks at what it recorded,
// how many sink calls it took and whether it noted faults. This text mixes left-to-right and
// right-to-left scripts, digits, a tab and isolate marks. Pieces of one unit also cut its
// surrogate pair, at units 16 and 17, and its CR LF, at 21 and 22.
const std::u16string mixed =
    u"Hi \u05E9\u05DC\u05D5\u05DD (12)\t\u0627\u0644 \U0001F600 \u6F22\u5B57\r\nend\u2067x\u2069.";

TEST(AnalysisCalls, TextInPiecesGivesWhatWholeTextGives) {
  ptr<IDWriteTextAnalyzer> a = analyzer();
  analysis_recorder whole(mixed, DWRITE_READING_DIRECTION_RIGHT_TO_LEFT);
  ASSERT_EQ(whole.analyze(a.get()), S_OK);
  for (UINT32 piece : {1u, 2u, 7u}) {
    // Only this recorder is given locales, so the comparisons also require results that do not
    // vary with them.
    analysis_recorder pieces(mixed, DWRITE_READING_DIRECTION_RIGHT_TO_LEFT, piece,
                             {{5, u"en-us"}, {9, u"he-il"}, {4, u"ar"}});
    ASSERT_EQ(pieces.analyze(a.get()), S_OK);
    EXPECT_EQ(pieces.faults, "");
    EXPECT_EQ(break_conditions(pieces), break_conditions(whole)) << piece;
    EXPECT_EQ(levels(pieces.resolved_levels), levels(whole.resolved_levels)) << piece;
    EXPECT_EQ(levels(pieces.explicit_levels), levels(whole.explicit_levels)) << piece;
    // Compared unit by unit, so it does not matter how the ranges were divided among the sink
    // calls.
    for (size_t i = 0; i < mixed.size(); ++i) {
      EXPECT_EQ(pieces.scripts[i].script, whole.scripts[i].script) << i;
      EXPECT_EQ(pieces.scripts[i].shapes, whole.scripts[i].shapes) << i;
    }
  }
}

TEST(AnalysisCalls, AFailingSinkEndsTheAnalysis) {
  ptr<IDWriteTextAnalyzer> a = analyzer();
  for (analysis run : {&IDWriteTextAnalyzer::AnalyzeScript, &IDWriteTextAnalyzer::AnalyzeBidi}) {
    analysis_recorder r(mixed, DWRITE_READING_DIRECTION_LEFT_TO_RIGHT);
    // The first call succeeds and the second fails, so the analysis is stopped after it has begun
    // to report.
    r.failing_sink_call = 2;
    EXPECT_EQ((a.get()->*run)(&r, 0, UINT32(mixed.size()), &r), E_FAIL);
    EXPECT_EQ(r.sink_calls, 2u) << "nothing is reported after the failure";
  }
  analysis_recorder r(mixed, DWRITE_READING_DIRECTION_LEFT_TO_RIGHT, 0, {{5, u"en-us"}, {9, u"he-il"}});
  r.failing_sink_call = 1;
  EXPECT_EQ(a->AnalyzeLineBreakpoints(&r, 0, UINT32(mixed.size()), &r), E_FAIL);
  EXPECT_EQ(r.sink_calls, 1u);
}

TEST(AnalysisCalls, RangesPastTheTextAreCutToIt) {
  ptr<IDWriteTextAnalyzer> a = analyzer();
  analysis_recorder r(u"abc");
  EXPECT_EQ(a->AnalyzeLineBreakpoints(&r, 1, 100, &r), S_OK);
  EXPECT_EQ(a->AnalyzeBidi(&r, 2, 100, &r), S_OK);
  // A start beyond the end leaves nothing to analyze, which is a success.
  EXPECT_EQ(a->AnalyzeScript(&r, 5, 1, &r), S_OK);
  // 1 + 0xFFFFFFFF is 2^32, which would wrap to 0 in 32 bits; such a range is refused, not cut.
  EXPECT_EQ(a->AnalyzeScript(&r, 1, 0xFFFFFFFF, &r), E_INVALIDARG) << "past 2^32";
  EXPECT_EQ(r.faults, "");
  // Unit 0 was not analyzed and stays neutral, hence '.' at the start and '?' where it meets unit
  // 1, which has a condition.
  EXPECT_EQ(break_conditions(r), ".?x/") << "units 1 and 2 only";
}

TEST(AnalysisCalls, NeedASourceAndASink) {
  ptr<IDWriteTextAnalyzer> a = analyzer();
  analysis_recorder r(u"abc");
  EXPECT_EQ(a->AnalyzeLineBreakpoints(nullptr, 0, 3, &r), E_INVALIDARG);
  EXPECT_EQ(a->AnalyzeBidi(&r, 0, 3, nullptr), E_INVALIDARG);
  EXPECT_EQ(a->AnalyzeScript(nullptr, 0, 3, &r), E_INVALIDARG);
  // The missing object is found before anything is reported.
  EXPECT_EQ(r.sink_calls, 0u);
}

}  // namespace
