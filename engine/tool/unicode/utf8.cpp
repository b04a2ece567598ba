// UTF-8 decoding and encoding. Both decoders consume a faulty sequence only up to the byte
// that breaks it, so a following ASCII character survives; the lenient decoder writes U+FFFD
// for each such fault and goes on.
#include "tool/unicode/utf8.h"

#include <cstring>

#include "tool/containers/array.h"
#include "tool/unicode/utf16.h"

namespace tool {

namespace {

constexpr char32_t replacement = 0xFFFD;

bool is_continuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// Trailing bytes announced by a lead byte, or -1 when the byte cannot start a sequence.
int trail_count(uint8_t lead) {
  if (lead < 0x80) return 0;
  if ((lead & 0xE0) == 0xC0) return 1;
  if ((lead & 0xF0) == 0xE0) return 2;
  if ((lead & 0xF8) == 0xF0) return 3;
  return -1;
}

char32_t lead_bits(uint8_t lead, int trail) { return trail <= 0 ? lead : lead & (0x3F >> trail); }

}  // namespace

char32_t utf8_next(bytes& s) {
  if (s.empty()) return 0;
  uint8_t lead = s[0];
  s.prune(1);
  int trail = trail_count(lead);
  if (trail < 0) return replacement;
  char32_t c = lead_bits(lead, trail);
  for (int i = 0; i < trail; ++i) {
    if (s.empty() || !is_continuation(s[0])) return replacement;
    c = c << 6 | (s[0] & 0x3F);
    s.prune(1);
  }
  return c;
}

namespace {

// Whether b can be byte k (from 1) of the sequence that lead starts. An F4 lead takes only
// 80-8F next, so that no sequence passes U+10FFFF.
bool continues(uint8_t lead, size_t k, uint8_t b) { return is_continuation(b) && !(k == 1 && lead == 0xF4 && b > 0x8F); }

// Decodes the sequence at in[i] (not ASCII) and moves i past it. A faulty sequence gives
// U+FFFD for its longest start that could still have been completed (the "maximal subpart"),
// so decoding resumes at the first byte that cannot continue it and no byte is lost.
char32_t decode_sequence(bytes in, size_t& i, bool& fault) {
  uint8_t lead = in[i];
  int trail = lead <= 0xF4 ? trail_count(lead) : -1;
  char32_t c = lead_bits(lead, trail);
  size_t k = 1;
  for (; trail > 0 && k <= size_t(trail) && i + k < in.length && continues(lead, k, in[i + k]); ++k)
    c = c << 6 | (in[i + k] & 0x3F);
  i += k;
  fault = trail < 0 || k <= size_t(trail);
  return fault ? replacement : c;
}

}  // namespace

char16_t* utf8_decode_into(bytes in, char16_t* out, bool at_start, bool strict, bool& clean) {
  char16_t* const first = out;
  char16_t* o = out;
  clean = true;
  size_t i = 0;
  while (i < in.length) {
    if (in[i] < 0x80) {
      // Runs of ASCII go eight bytes at a time.
      uint64_t word;
      while (i + 8 <= in.length && (std::memcpy(&word, in.start + i, 8), (word & 0x8080808080808080u) == 0)) {
        for (int k = 0; k < 8; ++k) o[k] = in.start[i + k];
        o += 8;
        i += 8;
      }
      for (; i < in.length && in[i] < 0x80; ++i) *o++ = in[i];
      continue;
    }
    bool fault;
    char32_t c = decode_sequence(in, i, fault);
    if (fault) {
      clean = false;
      if (strict) break;
    }
    o += utf16_encode(c, o);
    if (c == 0xFEFF && at_start && o == first + 1) o = first;
  }
  return o;
}

bool utf8_decode_append(bytes in, array<char16_t>& out, bool strict) {
  // Write through a pointer into room for the worst case, then cut back.
  size_t base = out.length();
  if (!out.resize(base + utf8_decode_room(in))) return false;
  bool clean;
  char16_t* end = utf8_decode_into(in, out.data() + base, base == 0, strict, clean);
  out.resize(size_t(end - out.data()));
  return clean;
}

void utf8_append(char32_t c, array<uint8_t>& out) {
  uint8_t buf[4];
  size_t n;
  if (c < 0x80) {
    buf[0] = uint8_t(c);
    n = 1;
  } else if (c < 0x800) {
    buf[0] = uint8_t(0xC0 | c >> 6);
    buf[1] = uint8_t(0x80 | (c & 0x3F));
    n = 2;
  } else if (c < 0x10000) {
    buf[0] = uint8_t(0xE0 | c >> 12);
    buf[1] = uint8_t(0x80 | (c >> 6 & 0x3F));
    buf[2] = uint8_t(0x80 | (c & 0x3F));
    n = 3;
  } else if (c <= 0x1FFFFF) {
    buf[0] = uint8_t(0xF0 | c >> 18);
    buf[1] = uint8_t(0x80 | (c >> 12 & 0x3F));
    buf[2] = uint8_t(0x80 | (c >> 6 & 0x3F));
    buf[3] = uint8_t(0x80 | (c & 0x3F));
    n = 4;
  } else {
    return;
  }
  out.append(buf, n);
}

}  // namespace tool
