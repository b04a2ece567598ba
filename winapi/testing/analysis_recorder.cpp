// The recording analysis source and sink.
#include "analysis_recorder.h"

#include <algorithm>

namespace winapi_testing {

// Plays both ends of a text analysis: the analyzer pulls text and locales from the source methods
// and pushes its results into the sink methods. Script, breakpoint and bidi results pass through
// accept before they are written to the per-unit vectors. Those vectors get the text's length
// here, so an accepted range fits them. The reported marks are not reset later, so a second
// analyze on the same recorder adds faults for repeats.
analysis_recorder::analysis_recorder(std::u16string text, DWRITE_READING_DIRECTION direction, UINT32 piece,
                                     std::vector<locale_range> locales)
    : text_(std::move(text)), direction_(direction), piece_(piece), locales_(std::move(locales)) {
  size_t n = text_.size();
  breakpoints.assign(n, DWRITE_LINE_BREAKPOINT{});
  scripts.assign(n, DWRITE_SCRIPT_ANALYSIS{});
  explicit_levels.assign(n, 0);
  resolved_levels.assign(n, 0);
  reported_breaks_.assign(n, 0);
  reported_scripts_.assign(n, 0);
  reported_levels_.assign(n, 0);
}

HRESULT analysis_recorder::analyze(IDWriteTextAnalyzer* analyzer) {
  UINT32 n = UINT32(text_.size());
  HRESULT hr = analyzer->AnalyzeLineBreakpoints(this, 0, n, this);
  if (SUCCEEDED(hr)) hr = analyzer->AnalyzeBidi(this, 0, n, this);
  if (SUCCEEDED(hr)) hr = analyzer->AnalyzeScript(this, 0, n, this);
  return hr;
}

HRESULT analysis_recorder::QueryInterface(REFIID id, void** out) {
  // Both base interfaces bring their own IUnknown; answering through the source one gives the same
  // identity pointer for each IUnknown query.
  if (!out) return E_POINTER;
  if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDWriteTextAnalysisSource)) {
    *out = static_cast<IDWriteTextAnalysisSource*>(this);
  } else if (IsEqualIID(id, IID_IDWriteTextAnalysisSink)) {
    *out = static_cast<IDWriteTextAnalysisSink*>(this);
  } else {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

HRESULT analysis_recorder::GetTextAtPosition(UINT32 position, const WCHAR** text, UINT32* length) {
  *text = nullptr;
  *length = 0;
  // A position at or past the end is no error: the source answers with null text and length 0.
  if (position >= text_.size()) return S_OK;
  UINT32 rest = UINT32(text_.size()) - position;
  *text = text_.data() + position;
  *length = piece_ ? std::min(piece_, rest) : rest;
  return S_OK;
}

HRESULT analysis_recorder::GetTextBeforePosition(UINT32 position, const WCHAR** text, UINT32* length) {
  *text = nullptr;
  *length = 0;
  if (position == 0 || position > text_.size()) return S_OK;
  // The piece ends just before position: with a piece of 4 and position 10 it covers units 6 to 9.
  UINT32 n = piece_ ? std::min(piece_, position) : position;
  *text = text_.data() + (position - n);
  *length = n;
  return S_OK;
}

HRESULT analysis_recorder::GetLocaleName(UINT32 position, UINT32* length, const WCHAR** locale) {
  ++locale_calls;
  UINT32 start = 0;
  for (const locale_range& r : locales_) {
    // With ranges of 3 and 5 units, position 4 falls in the second (start 3) and the length left
    // is 3 + 5 - 4 = 4.
    if (position < start + r.length) {
      *length = start + r.length - position;
      *locale = r.locale.c_str();
      return S_OK;
    }
    start += r.length;
  }
  *length = position < text_.size() ? UINT32(text_.size()) - position : 0;
  *locale = nullptr;
  return S_OK;
}

HRESULT analysis_recorder::GetNumberSubstitution(UINT32 position, UINT32* length,
                                                 IDWriteNumberSubstitution** substitution) {
  *length = position < text_.size() ? UINT32(text_.size()) - position : 0;
  *substitution = nullptr;
  return S_OK;
}

bool analysis_recorder::accept(const char* kind, std::vector<uint8_t>& reported, UINT32 position, UINT32 length) {
  ++sink_calls;
  // The count is already raised, so the first call is number 1 and 0 matches none. A call failed
  // this way marks no units and adds no fault.
  if (failing_sink_call == sink_calls) return false;
  // Position is checked first so that the subtraction cannot wrap, and length is compared with the
  // rest because position + length could overflow 32 bits. An empty range counts as a fault too.
  if (position > text_.size() || length > text_.size() - position || length == 0) {
    faults +=
        std::string(kind) + " outside the text at " + std::to_string(position) + "+" + std::to_string(length) + "\n";
    return false;
  }
  for (UINT32 i = position; i < position + length; ++i) {
    // A repeat is only noted: the call still succeeds and the later result overwrites the earlier
    // one.
    if (reported[i]) faults += std::string(kind) + " reported twice at " + std::to_string(i) + "\n";
    reported[i] = 1;
  }
  return true;
}

HRESULT analysis_recorder::SetScriptAnalysis(UINT32 position, UINT32 length, const DWRITE_SCRIPT_ANALYSIS* analysis) {
  if (!accept("script", reported_scripts_, position, length)) return E_FAIL;
  std::fill_n(scripts.begin() + position, length, *analysis);
  return S_OK;
}

HRESULT analysis_recorder::SetLineBreakpoints(UINT32 position, UINT32 length, const DWRITE_LINE_BREAKPOINT* points) {
  if (!accept("breakpoints", reported_breaks_, position, length)) return E_FAIL;
  std::copy_n(points, length, breakpoints.begin() + position);
  return S_OK;
}

HRESULT analysis_recorder::SetBidiLevel(UINT32 position, UINT32 length, UINT8 explicit_level, UINT8 resolved_level) {
  if (!accept("bidi level", reported_levels_, position, length)) return E_FAIL;
  std::fill_n(explicit_levels.begin() + position, length, explicit_level);
  std::fill_n(resolved_levels.begin() + position, length, resolved_level);
  return S_OK;
}

HRESULT analysis_recorder::SetNumberSubstitution(UINT32, UINT32, IDWriteNumberSubstitution*) {
  ++sink_calls;
  // Only the fault text shows this call; the analyzer still gets success.
  faults += "number substitution reported without being asked for\n";
  return S_OK;
}

}  // namespace winapi_testing
