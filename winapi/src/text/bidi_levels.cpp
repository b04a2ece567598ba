// Bidirectional levels through FriBidi: the text is one paragraph in the given direction.
// FriBidi gives the resolved levels (rules up to I2, and L1 on the paragraph as one line); the
// explicit levels, which it does not expose, come from two more passes in which every character
// other than the formatting ones is made strong left to right, then right to left: a strong
// character resolves to its embedding level or one above it, so the lower of the two is the
// embedding level.
#include <fribidi.h>

#include <algorithm>
#include <vector>

#include "text/bidi_levels.h"
#include "text/code_points.h"

namespace winapi::text {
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
void decode_code_points(const char16_t* text, uint32_t units, bidi_scratch& b) {
  // Sized for one code point a unit, then cut to what the text holds.
  b.code_points.resize(units);
  b.unit_of_code_point.resize(size_t(units) + 1);
  uint32_t* points = b.code_points.data();
  uint32_t* starts = b.unit_of_code_point.data();
  size_t n = 0;
  for (uint32_t i = 0; i < units; ++n) {
    starts[n] = i;
    points[n] = code_point_at(text, units, i);
    i += points[n] > 0xFFFF ? 2 : 1;
  }
  starts[n] = units;
  b.code_points.resize(n);
  b.unit_of_code_point.resize(n + 1);
}

// Resolved levels into levels[0, n), explicit ones into levels[n, 2n); false when FriBidi fails.
bool find_levels(bidi_scratch& b, FriBidiParType direction, FriBidiLevel* levels) {
  size_t n = b.code_points.size();
  std::vector<uint32_t>& types = b.types;
  std::vector<uint32_t>& brackets = b.brackets;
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
    return find_explicit_levels(types.data(), n, direction, brackets, b.other_levels, levels + n);
  std::fill_n(levels + n, n, FriBidiLevel(direction == FRIBIDI_PAR_RTL ? 1 : 0));
  return true;
}

}  // namespace

bool is_plain_left_to_right(const char16_t* text, uint32_t units) {
  return std::all_of(text, text + units, [](char16_t c) { return c < 0x590; });
}

bool unit_levels(const char16_t* text, uint32_t units, bool right_to_left, bidi_scratch& b,
                 std::vector<uint32_t>& unit_levels) {
  decode_code_points(text, units, b);
  size_t n = b.code_points.size();
  b.levels.resize(2 * n);
  auto* levels = reinterpret_cast<FriBidiLevel*>(b.levels.data());
  if (!find_levels(b, right_to_left ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR, levels)) return false;
  unit_levels.resize(units);
  uint32_t* out = unit_levels.data();
  const uint32_t* starts = b.unit_of_code_point.data();
  for (size_t c = 0; c < n; ++c)
    for (uint32_t u = starts[c]; u < starts[c + 1]; ++u) out[u] = uint32_t(uint8_t(levels[n + c])) << 8 | uint8_t(levels[c]);
  return true;
}

}  // namespace winapi::text
