// Bidirectional analysis: the range is one paragraph in the source's reading direction, its
// levels those of the shared analysis (text/bidi_levels.h), reported run by run.
#include "dwrite/analysis_text.h"
#include "dwrite/text_analysis.h"
#include "text/bidi_levels.h"

namespace winapi::dwrite {
namespace {

HRESULT report_bidi_levels(analysis_text& read, IDWriteTextAnalysisSource* source, IDWriteTextAnalysisSink* sink) {
  UINT32 units = read.range().end;
  bool right_to_left = source->GetParagraphReadingDirection() == DWRITE_READING_DIRECTION_RIGHT_TO_LEFT;
  if (!right_to_left && text::is_plain_left_to_right(read.units(), units))
    return sink->SetBidiLevel(read.range().origin, units, 0, 0);
  analysis_buffers& b = read.buffers();
  if (!text::unit_levels(read.units(), units, right_to_left, b.bidi, b.more_words)) return E_OUTOFMEMORY;
  return report_runs(b.more_words.data(), 0, units, read.range().origin, [&](UINT32 at, UINT32 count, uint32_t both) {
    return sink->SetBidiLevel(at, count, UINT8(both >> 8), UINT8(both));
  });
}

}  // namespace

HRESULT analyze_bidi(IDWriteTextAnalysisSource* source, UINT32 position, UINT32 length,
                     IDWriteTextAnalysisSink* sink) {
  return analyze_range(source, position, length, sink, report_bidi_levels);
}

}  // namespace winapi::dwrite
