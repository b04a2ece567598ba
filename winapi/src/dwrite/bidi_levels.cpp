// Bidirectional analysis through FriBidi: the range is one paragraph in the source's reading
// direction. FriBidi gives the resolved levels (rules up to I2, and L1 on the paragraph as one
// line); the explicit levels, which it does not expose, come from two more passes in which
// every character other than the formatting ones is made strong left to right, then right to
// left: a strong character resolves to its embedding level or one above it, so the lower of
// the two is the embedding level.
#include <fribidi.h>

#include <algorithm>
#include <vector>

#include "dwrite/analysis_text.h"
#include "dwrite/text_analysis.h"

namespace winapi::dwrite {
namespace {

bool is_formatting(FriBidiCharType t) {
  return FRIBIDI_IS_EXPLICIT(t) || FRIBIDI_IS_ISOLATE(t) || t == FRIBIDI_TYPE_BN || t == FRIBIDI_TYPE_BS;
}

// FSI as the isolate it opens: RLI when the first strong character inside it (nested isolates
// skipped, up to its matching PDI or the paragraph's end) is R or AL, else LRI. One pass
// from the end: each open isolate (innermost last) keeps the first strong character seen so
// far inside it; the outermost entry stands for the text to the paragraph's end.
void settle_first_strong_isolates(const FriBidiCharType* original, FriBidiCharType* types, size_t n) {
  std::vector<FriBidiCharType> first{FRIBIDI_TYPE_ON};
  for (size_t i = n; i-- > 0;) {
    FriBidiCharType t = original[i];
    if (t == FRIBIDI_TYPE_BS) {
      first.assign(1, FRIBIDI_TYPE_ON);
    } else if (t == FRIBIDI_TYPE_PDI) {
      first.push_back(FRIBIDI_TYPE_ON);
    } else if (t == FRIBIDI_TYPE_LRI || t == FRIBIDI_TYPE_RLI || t == FRIBIDI_TYPE_FSI) {
      FriBidiCharType inside = first.back();
      if (first.size() > 1) first.pop_back();
      else first.back() = FRIBIDI_TYPE_ON;  // no matching PDI: it isolates all the rest
      if (t == FRIBIDI_TYPE_FSI)
        types[i] = inside == FRIBIDI_TYPE_RTL || inside == FRIBIDI_TYPE_AL ? FRIBIDI_TYPE_RLI : FRIBIDI_TYPE_LRI;
    } else if (t == FRIBIDI_TYPE_LTR || t == FRIBIDI_TYPE_RTL || t == FRIBIDI_TYPE_AL) {
      first.back() = t;
    }
  }
}

// The embedding levels into explicit[]; false when FriBidi fails.
bool find_explicit_levels(const FriBidiCharType* types, size_t n, FriBidiParType direction,
                          std::vector<uint32_t>& strong, std::vector<uint8_t>& levels, FriBidiLevel* explicit_levels) {
  strong.resize(n);
  levels.resize(n);
  auto* other = reinterpret_cast<FriBidiLevel*>(levels.data());
  FriBidiCharType passes[2] = {FRIBIDI_TYPE_LTR, FRIBIDI_TYPE_RTL};
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < n; ++i) strong[i] = is_formatting(types[i]) ? types[i] : passes[pass];
    settle_first_strong_isolates(types, strong.data(), n);
    FriBidiParType d = direction;
    if (!fribidi_get_par_embedding_levels_ex(strong.data(), nullptr, FriBidiStrIndex(n), &d,
                                             pass ? other : explicit_levels))
      return false;
  }
  for (size_t i = 0; i < n; ++i) explicit_levels[i] = std::min(explicit_levels[i], other[i]);
  return true;
}

// The code points of the text, and the unit each starts at (one more entry: the end).
void decode_code_points(const char16_t* text, UINT32 units, analysis_buffers& b) {
  // Sized for one code point a unit, then cut to what the text holds.
  b.code_points.resize(units);
  b.unit_of_code_point.resize(size_t(units) + 1);
  uint32_t* points = b.code_points.data();
  uint32_t* starts = b.unit_of_code_point.data();
  size_t n = 0;
  for (UINT32 i = 0; i < units; ++n) {
    starts[n] = i;
    points[n] = code_point_at(text, units, i);
    i += points[n] > 0xFFFF ? 2 : 1;
  }
  starts[n] = units;
  b.code_points.resize(n);
  b.unit_of_code_point.resize(n + 1);
}

// Resolved levels into levels[0, n), explicit ones into levels[n, 2n); false when FriBidi fails.
bool find_levels(analysis_buffers& b, FriBidiParType direction, FriBidiLevel* levels) {
  size_t n = b.code_points.size();
  std::vector<uint32_t>& types = b.words;
  std::vector<uint32_t>& brackets = b.more_words;
  types.resize(n);
  brackets.resize(n);
  fribidi_get_bidi_types(b.code_points.data(), FriBidiStrIndex(n), types.data());
  fribidi_get_bracket_types(b.code_points.data(), FriBidiStrIndex(n), types.data(), brackets.data());
  FriBidiParType resolved_direction = direction;
  if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), FriBidiStrIndex(n), &resolved_direction,
                                           levels))
    return false;
  auto formatting = [](FriBidiCharType t) { return FRIBIDI_IS_EXPLICIT(t) || FRIBIDI_IS_ISOLATE(t); };
  if (std::any_of(types.begin(), types.end(), formatting))
    return find_explicit_levels(types.data(), n, direction, brackets, b.more_bytes, levels + n);
  std::fill_n(levels + n, n, FriBidiLevel(direction == FRIBIDI_PAR_RTL ? 1 : 0));
  return true;
}

// Below U+0590 no character is right to left, Arabic-numbered or an embedding control: in a
// left-to-right paragraph every level resolves to 0, so most text skips FriBidi.
bool is_plain_left_to_right(const char16_t* text, UINT32 units) {
  return std::all_of(text, text + units, [](char16_t c) { return c < 0x590; });
}

HRESULT report_bidi_levels(analysis_text& read, IDWriteTextAnalysisSource* source, IDWriteTextAnalysisSink* sink) {
  UINT32 units = read.range().end;
  bool right_to_left = source->GetParagraphReadingDirection() == DWRITE_READING_DIRECTION_RIGHT_TO_LEFT;
  if (!right_to_left && is_plain_left_to_right(read.units(), units))
    return sink->SetBidiLevel(read.range().origin, units, 0, 0);
  analysis_buffers& b = read.buffers();
  decode_code_points(read.units(), units, b);
  size_t n = b.code_points.size();
  b.bytes.resize(2 * n);
  auto* levels = reinterpret_cast<FriBidiLevel*>(b.bytes.data());
  if (!find_levels(b, right_to_left ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR, levels)) return E_OUTOFMEMORY;
  // Both levels of each unit in one word, reported run by run.
  std::vector<uint32_t>& unit_levels = b.more_words;
  unit_levels.resize(units);
  uint32_t* out = unit_levels.data();
  const uint32_t* starts = b.unit_of_code_point.data();
  for (size_t c = 0; c < n; ++c)
    for (UINT32 u = starts[c]; u < starts[c + 1]; ++u) out[u] = uint32_t(uint8_t(levels[n + c])) << 8 | uint8_t(levels[c]);
  return report_runs(unit_levels.data(), 0, units, read.range().origin, [&](UINT32 at, UINT32 count, uint32_t both) {
    return sink->SetBidiLevel(at, count, UINT8(both >> 8), UINT8(both));
  });
}

}  // namespace

HRESULT analyze_bidi(IDWriteTextAnalysisSource* source, UINT32 position, UINT32 length,
                     IDWriteTextAnalysisSink* sink) {
  return analyze_range(source, position, length, sink, report_bidi_levels);
}

}  // namespace winapi::dwrite
