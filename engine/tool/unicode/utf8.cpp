// UTF-8 decoding and encoding. Both decoders consume a faulty sequence only up to the byte
// that breaks it, so a following ASCII character survives; the lenient decoder writes U+FFFD
// for each such fault and goes on. Only the shortest form of a character decodes: an overlong
// "/" must not pass a check made on the decoded text.
#include "tool/unicode/utf8.h"


#include "tool/containers/array.h"
#include "tool/unicode/utf16.h"

namespace tool {

namespace {

constexpr char32_t replacement = 0xFFFD;

bool is_continuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// Decodes the sequence at in[i] (not ASCII) and moves i past it. A faulty sequence gives
// U+FFFD for its longest start that could still have been completed (the "maximal subpart"),
// so decoding resumes at the first byte that cannot continue it and no byte is lost. Overlong
// forms, encoded surrogates and values past U+10FFFF are faults from their lead byte on.
char32_t decode_sequence(bytes in, size_t& i, bool& fault) {
  utf8_lead lead = utf8_lead_of(in[i]);
  char32_t c = in[i] & (0x7F >> lead.length);
  size_t k = 1;
  for (; k < lead.length && i + k < in.length; ++k) {
    uint8_t b = in[i + k];
    bool fits = k == 1 ? b >= lead.second_low && b <= lead.second_high : is_continuation(b);
    if (!fits) break;
    c = c << 6 | (b & 0x3F);
  }
  i += k;
  fault = k < lead.length || lead.length == 0;
  return fault ? replacement : c;
}

}  // namespace

utf8_lead utf8_lead_of(uint8_t b) {
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

char32_t utf8_next(bytes& s) {
  if (s.empty()) return 0;
  if (s[0] < 0x80) {
    uint8_t b = s[0];
    s.prune(1);
    return b;
  }
  size_t i = 0;
  bool fault;
  char32_t c = decode_sequence(s, i, fault);
  s.prune(i);
  return c;
}

char16_t* utf8_decode_into(bytes in, char16_t* out, bool at_start, bool strict, bool& clean) {
  char16_t* const first = out;
  char16_t* o = out;
  clean = true;
  size_t i = 0;
  while (i < in.length) {
    if (in[i] < 0x80) {
      size_t run = utf8_ascii_run(in.start + i, in.length - i);
      for (size_t k = 0; k < run; ++k) o[k] = in.start[i + k];
      o += run;
      i += run;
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

size_t utf8_encode(char32_t c, uint8_t* to) {
  if (c < 0x80) {
    to[0] = uint8_t(c);
    return 1;
  }
  if (c < 0x800) {
    to[0] = uint8_t(0xC0 | c >> 6);
    to[1] = uint8_t(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    to[0] = uint8_t(0xE0 | c >> 12);
    to[1] = uint8_t(0x80 | (c >> 6 & 0x3F));
    to[2] = uint8_t(0x80 | (c & 0x3F));
    return 3;
  }
  if (c <= 0x1FFFFF) {
    to[0] = uint8_t(0xF0 | c >> 18);
    to[1] = uint8_t(0x80 | (c >> 12 & 0x3F));
    to[2] = uint8_t(0x80 | (c >> 6 & 0x3F));
    to[3] = uint8_t(0x80 | (c & 0x3F));
    return 4;
  }
  return 0;
}

void utf8_append(char32_t c, array<uint8_t>& out) {
  uint8_t buf[4];
  out.append(buf, utf8_encode(c, buf));
}

}  // namespace tool
