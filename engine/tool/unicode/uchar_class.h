// The engine's own character classes (Unicode 5.1.0 general categories, bidirectional classes
// and a few derived properties), answered through a process-wide cache of class masks, and the
// C-run-time-style classes (white space, letters, digits) built on them.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace tool {

// The numbers are fixed: class n is bit n of the first mask (n < 32) or bit n - 32 of the second.
enum class uchar_class : int {
  nonspacing_mark,          // Mn
  spacing_mark,             // Mc
  enclosing_mark,           // Me
  decimal_digit,            // Nd
  letter_number,            // Nl
  other_number,             // No
  space_separator,          // Zs
  line_separator,           // Zl
  paragraph_separator,      // Zp
  control,                  // Cc
  format,                   // Cf
  supplementary,            // every code point above U+FFFF
  private_use,              // Co
  unassigned,               // Cn: kept as a bit, the table gives it no members
  upper_letter,             // Lu
  lower_letter,             // Ll
  title_letter,             // Lt
  modifier_letter,          // Lm
  other_letter,             // Lo
  connector_punctuation,    // Pc
  dash_punctuation,         // Pd
  open_punctuation,         // Ps
  close_punctuation,        // Pe
  other_punctuation,        // Po
  math_symbol,              // Sm
  currency_symbol,          // Sc
  modifier_symbol,          // Sk
  other_symbol,             // So
  bidi_l,
  bidi_r,
  bidi_en,
  bidi_es,
  bidi_et,
  bidi_an,
  bidi_cs,
  bidi_b,
  bidi_s,
  bidi_ws,
  bidi_on,                  // ON and the boundary-neutral controls (BN)
  canonical_decomposable,
  assigned = 46,            // 40 to 45 have no members
  initial_quote,            // Pi
  final_quote,              // Pf
  bidi_al,
  case_mapped,              // has a simple upper, lower or title form other than itself
};
constexpr int uchar_class_count = 51;

struct uchar_masks {
  uint32_t first = 0;
  uint32_t second = 0;
  constexpr bool empty() const { return (first | second) == 0; }
  constexpr bool intersects(uchar_masks o) const { return ((first & o.first) | (second & o.second)) != 0; }
  constexpr uchar_masks operator|(uchar_masks o) const { return {first | o.first, second | o.second}; }
};

constexpr uchar_masks class_mask(uchar_class c) {
  int n = int(c);
  return n < 32 ? uchar_masks{uint32_t(1) << n, 0} : uchar_masks{0, uint32_t(1) << (n - 32)};
}
constexpr uchar_masks class_masks(std::initializer_list<uchar_class> classes) {
  uchar_masks m;
  for (uchar_class c : classes) m = m | class_mask(c);
  return m;
}

// Whether c belongs to one class, by binary search over that class's ranges.
bool char_in_class(char32_t c, uchar_class k);
// Both masks of c from the class tables (no cache); true when c belongs to any class.
bool char_class_masks(char32_t c, uint32_t& mask1, uint32_t& mask2);
// Both masks of c, computed once per process and then answered from the cache.
uchar_masks char_classes(char32_t c);
// Whether c belongs to any class selected in either mask; false at once when both are 0.
bool char_has_class(char32_t c, uint32_t mask1, uint32_t mask2);
inline bool char_has_class(char32_t c, uchar_masks m) { return char_has_class(c, m.first, m.second); }

// The classes the engine uses where a C library would answer isw*(): white space is the space,
// line and paragraph separators and the controls that separate (tab, line feed, ...); letters
// are the five letter categories; digits the decimal digits of every script.
bool is_space(char32_t c);
bool is_alpha(char32_t c);
bool is_digit(char32_t c);
bool is_alnum(char32_t c);

}  // namespace tool
