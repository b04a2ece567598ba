// UTF-8 at the engine's edges: strict one-at-a-time decoding, lenient decoding of whole
// buffers into UTF-16, and encoding of one code point.
#pragma once

#include <cstdint>
#include <cstring>

#include "tool/text/slice.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tool {

template <class T>
class array;

// What a lead byte announces: the length of its sequence (0 when the byte cannot lead one) and
// the range its second byte must fall in, which rules out overlong forms, encoded surrogates
// and values past U+10FFFF.
struct utf8_lead {
  uint8_t length, second_low, second_high;
};
utf8_lead utf8_lead_of(uint8_t b);

// The length of the run of ASCII bytes that starts the n bytes at p, found sixteen (or eight)
// bytes at a time: the readers of UTF-8 take such runs whole.
inline size_t utf8_ascii_run(const uint8_t* p, size_t n) {
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16)
    if (unsigned high = unsigned(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)))))
      return i + size_t(__builtin_ctz(high));
#endif
  for (uint64_t word; i + 8 <= n; i += 8)
    if (std::memcpy(&word, p + i, 8), (word & 0x8080808080808080u) != 0) break;
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

// Removes one code point from the front of s. The end of s or a zero byte gives 0; a malformed,
// overlong or cut sequence, or an encoded surrogate, gives U+FFFD with the bytes read before the
// fault consumed (at least one).
char32_t utf8_next(bytes& s);

// Appends the UTF-16 form of in to out; true when in held no fault. A malformed, overlong or cut
// sequence, an encoded surrogate or a value past U+10FFFF gives U+FFFD for the bytes that began
// it, and decoding resumes at the first byte that cannot continue it. A leading byte-order mark
// is dropped when it would be the only character of out. Strict mode stops at the first fault.
bool utf8_decode_append(bytes in, array<char16_t>& out, bool strict = false);

// The most units the decoding of in can take: one per byte.
inline size_t utf8_decode_room(bytes in) { return in.length; }

// The decoding of utf8_decode_append into out, which has utf8_decode_room(in) units; at_start
// says that out begins the text. Returns the end of what was written; clean as above.
char16_t* utf8_decode_into(bytes in, char16_t* out, bool at_start, bool strict, bool& clean);

// Writes the UTF-8 form of c (1 to 4 bytes) at to and returns its length; values above
// 0x1FFFFF write nothing.
size_t utf8_encode(char32_t c, uint8_t* to);

// Appends the UTF-8 form of c, as utf8_encode.
void utf8_append(char32_t c, array<uint8_t>& out);

}  // namespace tool
