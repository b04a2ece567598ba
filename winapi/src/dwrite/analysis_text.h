// The text an analysis works on, read from the program's source: the range pieced together
// from as many calls as the source answers with, and, where an analysis needs it, the text
// around the range. Also the reporting of per-unit results to the sink, one call per run of
// equal values.
#pragma once

#include <string>
#include <string_view>

#include "dwrite.h"
#include "dwrite/analysis_buffers.h"
#include "text/code_points.h"

namespace winapi::dwrite {

struct analysis_range {
  UINT32 origin = 0;  // the text position of the first unit read
  UINT32 start = 0;   // the range within what was read: [start, end)
  UINT32 end = 0;
  bool starts_text = false;  // nothing lies before what was read
  bool ends_text = false;    // nothing lies after it
};

// An analysis's text: the source's own units where it hands out all that is read in one
// piece (as a whole paragraph's source does), else a copy pieced together in buffers leased
// for the call.
class analysis_text {
 public:
  // Reads up to `context` units before and after the range as well; a range reaching past the
  // source's text is cut to it. E_INVALIDARG for a missing source or sink or a range past
  // 2^32.
  HRESULT read(IDWriteTextAnalysisSource* source, IDWriteTextAnalysisSink* sink, UINT32 position, UINT32 length,
               UINT32 context);
  const char16_t* units() const { return text_.data(); }
  std::u16string_view text() const { return text_; }
  const analysis_range& range() const { return range_; }
  analysis_buffers& buffers() const { return *buffers_; }

 private:
  // Reads the text in place when nothing lies to be read before the position and one piece
  // holds the rest; false when the pieces must be copied.
  bool read_in_place(IDWriteTextAnalysisSource* source, UINT32 position, UINT32 length, UINT32 context);

  analysis_lease buffers_;
  analysis_range range_;
  std::u16string_view text_;
};

// An analysis of the range alone: reads it, then runs analysis(text, source, sink) unless it
// is empty.
template <class F>
HRESULT analyze_range(IDWriteTextAnalysisSource* source, UINT32 position, UINT32 length,
                      IDWriteTextAnalysisSink* sink, F analysis) {
  analysis_text text;
  HRESULT hr = text.read(source, sink, position, length, 0);
  if (FAILED(hr) || text.range().end == 0) return hr;
  return analysis(text, source, sink);
}

// Calls report(position, length, value) for each run of equal values[start..end), positions
// counted from `origin`; stops at the first failure.
template <class T, class F>
HRESULT report_runs(const T* values, UINT32 start, UINT32 end, UINT32 origin, F report) {
  for (UINT32 run = start; run < end;) {
    UINT32 next = run + 1;
    while (next < end && values[next] == values[run]) ++next;
    HRESULT hr = report(origin + run, next - run, values[run]);
    if (FAILED(hr)) return hr;
    run = next;
  }
  return S_OK;
}

using text::code_point_at;

}  // namespace winapi::dwrite
