// Fuzzes the formatter with conversions chosen by the input: flags, width, precision, length
// and conversion character, with an argument of the matching type (the input never writes a
// format that its arguments do not match). Each conversion is checked for agreement between
// the growing string, a fixed buffer of random size and the wide mode, and numbers are checked
// against independent conversions.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tool/format/format.h"
#include "tool/format/format_sinks.h"

using namespace tool;

namespace {

struct spec_text {
  std::string flags, length;
  int width = -1, precision = -1;
  bool star_width = false, star_precision = false;
  char conversion = 'd';

  template <class C>
  std::basic_string<C> text() const {
    std::string s = "%" + flags;
    if (star_width) s += "*";
    else if (width >= 0) s += std::to_string(width);
    if (star_precision) s += ".*";
    else if (precision >= 0) s += "." + std::to_string(precision);
    s += length;
    s += conversion;
    return std::basic_string<C>(s.begin(), s.end());
  }
};

template <class C>
size_t into_buffer(std::vector<C>& buffer, const C* format, ...) {
  buffer_sink<C> sink(buffer.data(), buffer.size());
  va_list arguments;
  va_start(arguments, format);
  size_t n = format_engine(sink, format, arguments);
  va_end(arguments);
  return n;
}

// Formats one conversion into a growing string and a fixed buffer; they must agree.
template <class C, class... A>
std::basic_string<C> run(const spec_text& spec, size_t buffer_size, A... arguments) {
  std::basic_string<C> f = spec.template text<C>();
  auto grown = format(f.c_str(), arguments...);
  std::vector<C> buffer(buffer_size);
  size_t n = into_buffer(buffer, f.c_str(), arguments...);
  if (n != grown.length()) abort();
  if (buffer_size) {
    size_t kept = n < buffer_size ? n : buffer_size - 1;
    if (buffer[kept] != 0 || std::memcmp(buffer.data(), grown.c_str(), kept * sizeof(C)) != 0) abort();
  }
  return std::basic_string<C>(grown.c_str(), grown.length());
}

// Star arguments first, then the value.
template <class C, class T>
std::basic_string<C> starred(const spec_text& spec, size_t buffer_size, int w, int p, T value) {
  if (spec.star_width && spec.star_precision) return run<C>(spec, buffer_size, w, p, value);
  if (spec.star_width) return run<C>(spec, buffer_size, w, value);
  if (spec.star_precision) return run<C>(spec, buffer_size, p, value);
  return run<C>(spec, buffer_size, value);
}

std::u16string widened(const std::string& narrow) {
  std::u16string wide;
  for (char c : narrow) wide += char16_t(uint8_t(c));
  return wide;
}

// Where the argument means the same in both modes, the wide text is the narrow text widened.
template <class T>
std::string narrow_and_wide(const spec_text& spec, size_t buffer_size, bool same_in_wide, int w, int p, T value) {
  std::string narrow = starred<char>(spec, buffer_size, w, p, value);
  if (same_in_wide && starred<char16_t>(spec, buffer_size, w, p, value) != widened(narrow)) abort();
  return narrow;
}

int effective(bool star, int star_value, int digits) { return star ? (star_value < 0 ? -1 : star_value) : digits; }

template <class T>
void check_integer(const spec_text& spec, const std::string& out, T value, int w, int p) {
  // The C library agrees where the engine's rules coincide with it: no "0" flag (the engine
  // pads with zeros even with a precision), no "#" (the engine writes no prefix), and not
  // the empty text C writes for a zero value at precision 0.
  if (spec.flags.find_first_of("0#") != std::string::npos) return;
  int precision = effective(spec.star_precision, p, spec.precision);
  bool zero = spec.length == "h" ? short(value) == 0 : value == 0;
  if (precision == 0 && zero) return;
  std::string f = spec.text<char>();
  char expected[700];
  int width = w < 0 ? 0 : w;  // the engine takes a negative star width as none
  if (spec.star_width && spec.star_precision) std::snprintf(expected, sizeof expected, f.c_str(), width, p, value);
  else if (spec.star_width) std::snprintf(expected, sizeof expected, f.c_str(), width, value);
  else if (spec.star_precision) std::snprintf(expected, sizeof expected, f.c_str(), p, value);
  else std::snprintf(expected, sizeof expected, f.c_str(), value);
  if (out != expected) {
    std::fprintf(stderr, "format \"%s\" (w %d, p %d): \"%s\", the C library \"%s\"\n", f.c_str(), w, p, out.c_str(), expected);
    abort();
  }
}

template <class T>
void integer_conversion(const spec_text& spec, size_t buffer_size, int w, int p, T value) {
  std::string out = narrow_and_wide(spec, buffer_size, true, w, p, value);
  check_integer(spec, out, value, w, p);
}

void check_float(const spec_text& spec, const std::string& out, double value, int p) {
  if (std::isnan(value)) {
    if (out != "#NAN") abort();
    return;
  }
  if (std::isinf(value) || std::fabs(value) > 1e15) return;
  int precision = effective(spec.star_precision, p, spec.precision);
  if (precision < 0) precision = 6;
  if (precision > 16) precision = 16;
  double back = std::strtod(out.c_str(), nullptr);
  // Half a unit of the last place, the error of scaling the fraction, and of reading back.
  double tolerance = 0.5 * std::pow(10.0, -precision) + 3e-16 + std::fabs(value) * 1e-15;
  if (std::fabs(back - value) > tolerance * 1.0001) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  while (in.remaining_bytes() > 0) {
    spec_text spec;
    for (int i = in.ConsumeIntegralInRange(0, 3); i > 0; --i) spec.flags += "-+ 0#"[in.ConsumeIntegralInRange(0, 4)];
    spec.star_width = in.ConsumeBool();
    spec.width = in.ConsumeIntegralInRange(-1, 300);
    spec.star_precision = in.ConsumeBool();
    spec.precision = in.ConsumeIntegralInRange(-1, 40);
    int w = in.ConsumeIntegralInRange(-300, 300);
    int p = in.ConsumeIntegralInRange(-5, 40);
    size_t buffer_size = in.ConsumeIntegralInRange<size_t>(0, 64);
    const char* lengths[] = {"", "h", "l", "ll", "L"};
    spec.length = lengths[in.ConsumeIntegralInRange(0, 4)];
    const char conversions[] = "diuxXopcCsSeEfgGn%wq";
    spec.conversion = conversions[in.ConsumeIntegralInRange<size_t>(0, sizeof conversions - 2)];
    long long integer = in.ConsumeIntegral<long long>();

    switch (spec.conversion) {
      case 'd':
      case 'i':
      case 'u':
      case 'x':
      case 'X':
      case 'o':
        // The argument's type follows the length modifier ("L" has no effect).
        if (spec.length == "ll") integer_conversion(spec, buffer_size, w, p, integer);
        else if (spec.length == "l") integer_conversion(spec, buffer_size, w, p, long(integer));
        else if (spec.length == "L") narrow_and_wide(spec, buffer_size, true, w, p, int(integer));
        else integer_conversion(spec, buffer_size, w, p, int(integer));
        break;
      case 'p': narrow_and_wide(spec, buffer_size, true, w, p, reinterpret_cast<void*>(uintptr_t(integer))); break;
      case 'c':
      case 'C': narrow_and_wide(spec, buffer_size, (integer & 0xFFFF) < 127, w, p, int(integer)); break;
      case 's': {
        std::string text = in.ConsumeRandomLengthString(80);
        std::u16string wide_text = widened(text);
        if (starred<char16_t>(spec, buffer_size, w, p, wide_text.c_str()) != widened(starred<char>(spec, buffer_size, w, p, text.c_str())))
          abort();
        break;
      }
      case 'S': {
        std::string raw = in.ConsumeRandomLengthString(80);
        std::u16string wide_text;
        for (size_t i = 0; i + 1 < raw.size(); i += 2) {
          char16_t u = char16_t(uint8_t(raw[i]) | uint8_t(raw[i + 1]) << 8);
          if (u) wide_text += u;
        }
        starred<char>(spec, buffer_size, w, p, wide_text.c_str());
        starred<char16_t>(spec, buffer_size, w, p, raw.c_str());
        break;
      }
      case 'e':
      case 'E':
      case 'f':
      case 'g':
      case 'G': {
        double value = in.ConsumeBool() ? in.ConsumeFloatingPoint<double>() : double(integer) / 1024;
        std::string out = narrow_and_wide(spec, buffer_size, true, w, p, value);
        check_float(spec, out, value, p);
        break;
      }
      case 'n': {
        if (spec.star_width || spec.star_precision || spec.length == "L") break;
        long long target = -1;
        std::string f = "abc" + spec.text<char>();
        if (spec.length == "ll") format(f.c_str(), &target);
        else if (spec.length == "l") {
          long t = -1;
          format(f.c_str(), &t);
          target = t;
        } else if (spec.length == "h") {
          short t = -1;
          format(f.c_str(), &t);
          target = t;
        } else {
          int t = -1;
          format(f.c_str(), &t);
          target = t;
        }
        if (target != 3) abort();
        break;
      }
      default:
        // "%", "w" and an unknown conversion take no argument (stars still take theirs).
        narrow_and_wide(spec, buffer_size, true, w, p, 0);
        break;
    }
  }
  return 0;
}
