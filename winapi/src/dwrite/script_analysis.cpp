// Script analysis: the script runs of the shared analysis (text/script_runs.h), reported to the
// sink; characters that show nothing carry DWRITE_SCRIPT_SHAPES_NO_VISUAL.
#include "dwrite/analysis_text.h"
#include "dwrite/text_analysis.h"
#include "text/script_runs.h"

namespace winapi::dwrite {
namespace {

// Positions count from unit 0 of the text, reported at range().origin; range().start is not
// consulted, so this fits only text read without context before the range. The unnamed source
// parameter keeps the signature analyze_range calls.
HRESULT report_scripts(analysis_text& read, IDWriteTextAnalysisSource*, IDWriteTextAnalysisSink* sink) {
  const char16_t* chars = read.units();
  UINT32 units = read.range().end;
  // When one script id holds for the whole text, a single report covers it and the per-unit buffer
  // is never filled.
  if (std::optional<uint16_t> id = text::ascii_run_script(chars, units)) {
    DWRITE_SCRIPT_ANALYSIS a{*id, DWRITE_SCRIPT_SHAPES_DEFAULT};
    return sink->SetScriptAnalysis(read.range().origin, units, &a);
  }
  std::vector<uint32_t>& analyses = read.buffers().words;
  text::unit_scripts(chars, units, analyses);
  return report_runs(analyses.data(), 0, units, read.range().origin, [&](UINT32 at, UINT32 count, uint32_t analysis) {
    // One word carries both facts: its low 16 bits are the script id, and shows_nothing_bit,
    // tested on the full word, picks the shapes.
    DWRITE_SCRIPT_ANALYSIS a{UINT16(analysis), (analysis & text::shows_nothing_bit) ? DWRITE_SCRIPT_SHAPES_NO_VISUAL
                                                                                    : DWRITE_SCRIPT_SHAPES_DEFAULT};
    return sink->SetScriptAnalysis(at, count, &a);
  });
}

}  // namespace

HRESULT analyze_script(IDWriteTextAnalysisSource* source, UINT32 position, UINT32 length,
                       IDWriteTextAnalysisSink* sink) {
  return analyze_range(source, position, length, sink, report_scripts);
}

}  // namespace winapi::dwrite
