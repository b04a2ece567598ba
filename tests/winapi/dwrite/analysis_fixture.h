// Helpers of the text analyzer's tests: an analyzer from the shared factory, what a
// recorder received written as short strings that tables of cases compare with, and the
// pinned differences from Unicode's conformance tests.
#pragma once

#include <set>
#include <sstream>
#include <string>

#include "analysis_recorder.h"
#include "winapi/dwrite/dwrite_fixture.h"
#include "support/source_tree.h"

namespace dwrite_test {

inline ptr<IDWriteTextAnalyzer> analyzer() {
  ptr<IDWriteTextAnalyzer> a;
  EXPECT_EQ(factory()->CreateTextAnalyzer(a.out()), S_OK);
  return a;
}

using analysis = HRESULT (STDMETHODCALLTYPE IDWriteTextAnalyzer::*)(IDWriteTextAnalysisSource*, UINT32, UINT32,
                                                                    IDWriteTextAnalysisSink*);

// Runs one analysis over all of the recorder's text, which must succeed without faults.
inline void analyze(analysis run, winapi_testing::analysis_recorder& r) {
  EXPECT_EQ((analyzer().get()->*run)(&r, 0, UINT32(r.text().size()), &r), S_OK);
  EXPECT_EQ(r.faults, "");
}

// One character per boundary, the start and the end of the text included: 'x' may not
// break, '/' can break, '!' must break, '.' neutral; '?' where the two units around a
// boundary disagree.
inline std::string break_conditions(const winapi_testing::analysis_recorder& r) {
  static const char marks[] = "./x!";
  std::string out;
  size_t n = r.breakpoints.size();
  for (size_t b = 0; b <= n; ++b) {
    int before = b < n ? r.breakpoints[b].breakConditionBefore : -1;
    int after = b > 0 ? r.breakpoints[b - 1].breakConditionAfter : -1;
    if (before >= 0 && after >= 0 && before != after) out += '?';
    else out += marks[before >= 0 ? before : after];
  }
  return out;
}

// Names the instances of a table of cases by the cases' own names.
struct case_name {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

// One digit per unit.
inline std::string levels(const std::vector<UINT8>& per_unit) {
  std::string out;
  for (UINT8 l : per_unit) out += char(l < 10 ? '0' + l : '#');
  return out;
}

inline void append_utf16(std::u16string& text, char32_t cp) {
  if (cp > 0xFFFF) {
    text += char16_t(0xD800 + ((cp - 0x10000) >> 10));
    text += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
  } else {
    text += char16_t(cp);
  }
}

// The line numbers of a differences fixture (tests/ relative): its "line N: ..." entries.
inline std::set<int> pinned_lines(const std::string& fixture) {
  std::set<int> lines;
  std::istringstream in(read_file(test_source_path(fixture)));
  for (std::string l; std::getline(in, l);)
    if (l.rfind("line ", 0) == 0) lines.insert(std::stoi(l.substr(5)));
  return lines;
}

}  // namespace dwrite_test
