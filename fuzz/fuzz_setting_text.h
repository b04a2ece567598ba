// The text of a control's setting from the fuzzer's bytes: mostly one of the target's telling
// words, else a run of the characters numbers and keywords are made of, now and then padded
// far beyond any sensible length.
#pragma once

#include <cstddef>
#include <string>

#include "fuzz_bytes.h"

struct fuzz_setting_alphabet {
  // One text in `odds` is made up; the others are words.
  int odds;
  int longest;
  char16_t padding;
  // The padding is this many characters times a byte's value long.
  size_t padding_step;
};

template <size_t words_n, size_t units_n>
std::u16string fuzz_setting_text(fuzz_bytes& in, const char16_t* const (&words)[words_n], const char16_t (&units)[units_n],
                                 const fuzz_setting_alphabet& a) {
  if (in.small(a.odds)) return words[in.small(int(words_n))];
  std::u16string out;
  for (int n = in.small(a.longest); n > 0; --n) out += units[in.small(int(units_n - 1))];
  if (in.small(8) == 0) out.append(size_t(in.small(200)) * a.padding_step, a.padding);
  return out;
}
