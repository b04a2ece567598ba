// A DirectWrite text-analysis source and sink for tests and fuzzers of the text analyzer: it
// serves its text in pieces of a chosen size, with locale ranges and a reading direction, as
// an engine's source may, and records what the analyzer reports for each unit, checking
// that every call lies inside the text and that no unit is reported twice by one analysis.
#pragma once

#include <string>
#include <vector>

#include "dwrite.h"

namespace winapi_testing {

class analysis_recorder final : public IDWriteTextAnalysisSource, public IDWriteTextAnalysisSink {
 public:
  struct locale_range {
    UINT32 length;
    std::u16string locale;
  };
  // piece: the most units one GetTextAtPosition or GetTextBeforePosition hands out (0: all).
  // Locale ranges follow one another from the start; the text past them has none.
  explicit analysis_recorder(std::u16string text,
                             DWRITE_READING_DIRECTION direction = DWRITE_READING_DIRECTION_LEFT_TO_RIGHT,
                             UINT32 piece = 0, std::vector<locale_range> locales = {});

  // The three analyses of the whole text, each with the recorder as source and sink; the
  // first failure.
  HRESULT analyze(IDWriteTextAnalyzer* analyzer);

  const std::u16string& text() const { return text_; }
  // What was reported, one entry per unit (zero until reported).
  std::vector<DWRITE_LINE_BREAKPOINT> breakpoints;
  std::vector<DWRITE_SCRIPT_ANALYSIS> scripts;
  std::vector<UINT8> explicit_levels;
  std::vector<UINT8> resolved_levels;
  // Calls made by the analyzer to the sink, and to GetLocaleName.
  unsigned sink_calls = 0;
  unsigned locale_calls = 0;
  // Calls that reported outside the text or a unit a second time, described.
  std::string faults;
  // The sink call with this number (counting from 1) fails with E_FAIL; 0: none.
  unsigned failing_sink_call = 0;

  // IUnknown: the recorder lives on its creator's stack; counting references is all it does.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }

  HRESULT STDMETHODCALLTYPE GetTextAtPosition(UINT32 position, const WCHAR** text, UINT32* length) override;
  HRESULT STDMETHODCALLTYPE GetTextBeforePosition(UINT32 position, const WCHAR** text, UINT32* length) override;
  DWRITE_READING_DIRECTION STDMETHODCALLTYPE GetParagraphReadingDirection() override { return direction_; }
  HRESULT STDMETHODCALLTYPE GetLocaleName(UINT32 position, UINT32* length, const WCHAR** locale) override;
  HRESULT STDMETHODCALLTYPE GetNumberSubstitution(UINT32 position, UINT32* length,
                                                  IDWriteNumberSubstitution** substitution) override;

  HRESULT STDMETHODCALLTYPE SetScriptAnalysis(UINT32 position, UINT32 length,
                                              const DWRITE_SCRIPT_ANALYSIS* analysis) override;
  HRESULT STDMETHODCALLTYPE SetLineBreakpoints(UINT32 position, UINT32 length,
                                               const DWRITE_LINE_BREAKPOINT* breakpoints) override;
  HRESULT STDMETHODCALLTYPE SetBidiLevel(UINT32 position, UINT32 length, UINT8 explicit_level,
                                         UINT8 resolved_level) override;
  HRESULT STDMETHODCALLTYPE SetNumberSubstitution(UINT32 position, UINT32 length,
                                                  IDWriteNumberSubstitution* substitution) override;

 private:
  // Counts the call, checks the range against the text and the units already reported for
  // this kind of result; false when the call must fail.
  bool accept(const char* kind, std::vector<uint8_t>& reported, UINT32 position, UINT32 length);

  std::u16string text_;
  DWRITE_READING_DIRECTION direction_;
  UINT32 piece_;
  std::vector<locale_range> locales_;
  // whether each position was reported; bytes, which are cheaper to set up than bits for the
  // tens of thousands of short texts of the conformance tests
  std::vector<uint8_t> reported_breaks_, reported_scripts_, reported_levels_;
  ULONG references_ = 1;
};

}  // namespace winapi_testing
