// Line break analysis over the shared break conditions (text/break_conditions.h): the break
// condition on each side of every unit, white space and soft hyphens. Each locale
// range of the source is broken by an iterator for its locale over all the text read, so the
// rules see the text around the range: sot never breaks (LB2), eot breaks as the rules end.
#include <array>
#include <bit>
#include <string>
#include <vector>

#include "dwrite/analysis_text.h"
#include "dwrite/text_analysis.h"
#include "text/break_conditions.h"

namespace winapi::dwrite {
namespace {

// Enough for the rules to see past runs of spaces and combining marks at the range's edges.
constexpr UINT32 line_break_context = 64;

DWRITE_LINE_BREAKPOINT breakpoint(uint8_t before, uint8_t after, char16_t unit) {
  DWRITE_LINE_BREAKPOINT b{};
  b.breakConditionBefore = before;
  b.breakConditionAfter = after;
  b.isWhitespace = text::is_white_space(unit);
  b.isSoftHyphen = unit == 0x00AD;
  return b;
}

}  // namespace

HRESULT locale_run(IDWriteTextAnalysisSource* source, UINT32 position, UINT32 left, const WCHAR*& locale,
                   UINT32& length) {
  locale = nullptr;
  length = 0;
  HRESULT hr = source->GetLocaleName(position, &length, &locale);
  if (FAILED(hr)) return hr;
  if (!length || length > left) length = left;
  return S_OK;
}

HRESULT analyze_line_breakpoints(IDWriteTextAnalysisSource* source, UINT32 position, UINT32 length,
                                 IDWriteTextAnalysisSink* sink) {
  analysis_text read;
  HRESULT hr = read.read(source, sink, position, length, line_break_context);
  const std::u16string_view chars = read.text();
  const analysis_range& range = read.range();
  std::vector<uint8_t>& conditions = read.buffers().bytes;
  std::vector<uint8_t>& points = read.buffers().more_bytes;
  if (SUCCEEDED(hr) && range.end > range.start && text::breaks_by_spaces(chars)) {
    // The same in every locale: the range in one report, without asking for its locales. Such
    // text has no soft hyphen and no white space but the space: each point is one of a few.
    static const std::array<uint8_t, 32> kinds = [] {
      std::array<uint8_t, 32> all{};
      for (uint8_t k = 0; k < 32; ++k) all[k] = std::bit_cast<uint8_t>(breakpoint(k & 3, (k >> 2) & 3, k & 16 ? u' ' : u'a'));
      return all;
    }();
    points.resize(range.end - range.start);
    uint8_t before = text::space_break_condition(chars, range.start);
    for (UINT32 i = range.start; i < range.end; ++i) {
      const uint8_t after = text::space_break_condition(chars, i + 1);
      points[i - range.start] = kinds[before | after << 2 | (chars[i] == u' ' ? 16 : 0)];
      before = after;
    }
    return sink->SetLineBreakpoints(range.origin + range.start, range.end - range.start,
                                    reinterpret_cast<const DWRITE_LINE_BREAKPOINT*>(points.data()));
  }
  for (UINT32 at = range.start; SUCCEEDED(hr) && at < range.end;) {
    const WCHAR* locale;
    UINT32 run;
    hr = locale_run(source, range.origin + at, range.end - at, locale, run);
    if (SUCCEEDED(hr) && !text::find_break_conditions(chars, locale, at, at + run, conditions)) hr = E_OUTOFMEMORY;
    if (FAILED(hr)) break;
    points.resize(run);
    for (UINT32 i = 0; i < run; ++i)
      points[i] = std::bit_cast<uint8_t>(breakpoint(conditions[i], conditions[i + 1], chars[at + i]));
    hr = sink->SetLineBreakpoints(range.origin + at, run,
                                  reinterpret_cast<const DWRITE_LINE_BREAKPOINT*>(points.data()));
    at += run;
  }
  return hr;
}

}  // namespace winapi::dwrite
