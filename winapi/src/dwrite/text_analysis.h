// The text analyzer's analyses and the analyzer object that offers them. Each analysis reads
// its range from the source and reports it to the sink in as many calls as its runs need.
#pragma once

#include "dwrite.h"

namespace winapi::dwrite {

HRESULT analyze_line_breakpoints(IDWriteTextAnalysisSource* source, UINT32 position, UINT32 length,
                                 IDWriteTextAnalysisSink* sink);
HRESULT analyze_bidi(IDWriteTextAnalysisSource* source, UINT32 position, UINT32 length,
                     IDWriteTextAnalysisSink* sink);
HRESULT analyze_script(IDWriteTextAnalysisSource* source, UINT32 position, UINT32 length,
                       IDWriteTextAnalysisSink* sink);

IDWriteTextAnalyzer* create_text_analyzer();

// The locale of the source at the position (null: none) and how many units of the range from
// there it covers (at least one).
HRESULT locale_run(IDWriteTextAnalysisSource* source, UINT32 position, UINT32 left, const WCHAR*& locale,
                   UINT32& length);

}  // namespace winapi::dwrite
