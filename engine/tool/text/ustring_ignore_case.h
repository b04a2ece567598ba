// Pool and table traits for wide strings compared without letter case: the ELF hash over
// the lower-cased units, equality after lower-casing both sides.
#pragma once

#include "tool/containers/hash.h"
#include "tool/text/string.h"
#include "tool/unicode/case_mapping.h"

namespace tool {

struct ustring_ignore_case {
  static char16_t lower(char16_t c) { return char16_t(char_to_lower(c)); }
  static uint32_t hash(wchars s) {
    uint32_t h = 0;
    for (char16_t c : s) h = elf_step(h, lower(c));
    return h;
  }
  static uint32_t hash(const ustring& s) { return hash(s.to_slice()); }
  static bool equal(wchars a, wchars b) {
    if (a.length != b.length) return false;
    for (size_t i = 0; i < a.length; ++i)
      if (a[i] != b[i] && lower(a[i]) != lower(b[i])) return false;
    return true;
  }
  static bool equal(const ustring& a, wchars b) { return equal(a.to_slice(), b); }
  static bool equal(const ustring& a, const ustring& b) { return equal(a.to_slice(), b.to_slice()); }
};

}  // namespace tool
