// Fuzzes every number reader at every radix over arbitrary UTF-16 text: each must consume a
// prefix of its input and nothing beyond it.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tool/format/number_parse.h"

using namespace tool;

namespace {

// The reader left s as a suffix of text.
void check_suffix(wchars text, wchars s) {
  if (s.start < text.start || s.start + s.length != text.start + text.length) abort();
}

template <class T, class Read>
void read_integer(wchars text, unsigned radix, Read read) {
  wchars s = text;
  T value = 0;
  bool ok = read(s, value, radix);
  check_suffix(text, s);
  if (ok && s.start == text.start) abort();  // a digit was read, so something was consumed
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  unsigned radix = data[0] % 40;
  std::vector<char16_t> units((size - 1) / 2);
  if (!units.empty()) std::memcpy(units.data(), data + 1, units.size() * 2);
  wchars text(units.data(), units.size());

  read_integer<uint32_t>(text, radix, parse_uint32);
  read_integer<uint64_t>(text, radix, parse_uint64);
  read_integer<int32_t>(text, radix, parse_int32);
  read_integer<int64_t>(text, radix, parse_int);

  wchars s = text;
  double d = parse_double(s, 0.25);
  check_suffix(text, s);
  if (std::isnan(d)) abort();  // digits never add up to NaN
  if (s.start == text.start && d != 0.25) abort();

  wchars t = text;
  double f = 1;
  bool any = try_parse_float(t, f);
  check_suffix(text, t);
  if (any != (t.start != text.start) || std::isnan(f)) abort();
  return 0;
}
