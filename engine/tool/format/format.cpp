// The formatter: one template over the character width. Literal runs of the format go to the
// sink in one piece; each conversion is laid out as padding, sign, zeros and digits.
//
// Floating-point numbers are written in fixed notation: the exact digits of the integer part,
// then the fraction scaled by 10^precision and rounded half up, carrying into the integer part
// when it reaches 10^precision.
#include "tool/format/format.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "tool/text/int_text.h"
#include "tool/text/string_convert.h"

namespace tool {

namespace {

enum class length_kind { plain, short_int, long_int, long_long_int };

struct spec {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool zero = false;
  size_t width = 0;
  int precision = -1;  // -1: none
  length_kind length = length_kind::plain;
};

// With at most 16 decimals, 10^precision and the scaled fraction fit in the uint64_t that
// fixed_notation uses.
constexpr int max_float_precision = 16;
// 309 integer digits of the largest double, a sign, a point and 16 fraction digits.
constexpr size_t float_text_capacity = 340;

// With a precision, the count is checked before each character is read, so a text at least that
// long needs no terminator; a negative precision reads up to the zero.
template <class C>
size_t text_length(const C* text, int precision) {
  size_t n = 0;
  if (precision < 0)
    while (text[n]) ++n;
  else
    while (n < size_t(precision) && text[n]) ++n;
  return n;
}

template <class C>
class formatter {
public:
  // Works on its own copy of the argument list, which the destructor must end; the caller's list
  // is not advanced.
  formatter(format_sink<C>& sink, va_list arguments) : sink_(sink) { va_copy(arguments_, arguments); }
  ~formatter() { va_end(arguments_); }

  // A null format skips the loop but still finishes the sink and returns 0.
  size_t run(const C* format) {
    while (format) {
      const C* literal = format;
      while (*format && *format != C('%')) ++format;
      if (format != literal) put(literal, size_t(format - literal));
      if (!*format) break;
      spec s;
      format = read_spec(format + 1, s);
      // A format that ends inside a conversion stops here, so the "%" that ends "50%" writes
      // nothing.
      if (!*format) break;
      C conversion = *format++;
      // "%w" swallows the character after it as well.
      if (conversion == C('w')) {
        if (*format) ++format;
        continue;
      }
      convert(conversion, s);
    }
    sink_.finish();
    return count_;
  }

private:
  void put(const C* chars, size_t n) { count_ += sink_.put(chars, n); }
  void fill(C c, size_t n) {
    if (n) count_ += sink_.fill(c, n);
  }
  // Widens ASCII text unit by unit. The wide buffer is fixed, so n must not exceed
  // float_text_capacity.
  void put_ascii(const char* text, size_t n) {
    if constexpr (sizeof(C) == 1) {
      put(text, n);
    } else {
      C wide[float_text_capacity];
      for (size_t i = 0; i < n; ++i) wide[i] = C(uint8_t(text[i]));
      put(wide, n);
    }
  }

  int take_int() { return va_arg(arguments_, int); }

  static size_t read_number(const C*& f) {
    size_t n = 0;
    for (; *f >= C('0') && *f <= C('9'); ++f) {
      n = n * 10 + size_t(*f - C('0'));
      // The clamp keeps the result within the int that read_spec casts a precision to.
      if (n > size_t(INT_MAX)) n = size_t(INT_MAX);  // saturates
    }
    return n;
  }

  // Reads the parts in their fixed order and returns the position of the conversion character. "#"
  // is accepted and has no effect. A "*" takes its int at once, so width and precision arguments
  // come before the value.
  const C* read_spec(const C* f, spec& s) {
    for (;; ++f) {
      if (*f == C('-')) s.left = true;
      else if (*f == C('+')) s.plus = true;
      else if (*f == C(' ')) s.space = true;
      else if (*f == C('0')) s.zero = true;
      else if (*f != C('#')) break;
    }
    if (*f == C('*')) {
      int w = take_int();
      s.width = w > 0 ? size_t(w) : 0;  // a negative width counts as none
      ++f;
    } else {
      s.width = read_number(f);
    }
    if (*f == C('.')) {
      ++f;
      if (*f == C('*')) {
        int p = take_int();
        s.precision = p >= 0 ? p : -1;
        ++f;
      } else {
        // A point without digits reads as 0, so "%.f" prints no decimals, while a missing point
        // leaves -1.
        s.precision = int(read_number(f));
      }
    }
    if (*f == C('h')) {
      s.length = length_kind::short_int;
      ++f;
    } else if (*f == C('l')) {
      ++f;
      s.length = length_kind::long_int;
      if (*f == C('l')) {
        s.length = length_kind::long_long_int;
        ++f;
      }
    } else if (*f == C('L')) {
      ++f;
    }
    return f;
  }

  void convert(C conversion, const spec& s) {
    // The switch looks at a char, and a wide unit cut to its low byte could pass for a letter:
    // U+0164 would become 'd'.
    if (uint32_t(conversion) > 127) return;
    switch (char(conversion)) {
      case 'd':
      case 'i': put_signed(take_signed(s.length), s); break;
      case 'u': put_integer(take_unsigned(s.length), 0, 10, false, s); break;
      case 'x': put_integer(take_unsigned(s.length), 0, 16, false, s); break;
      case 'X': put_integer(take_unsigned(s.length), 0, 16, true, s); break;
      case 'o': put_integer(take_unsigned(s.length), 0, 8, false, s); break;
      // Pointers print as plain lower-case hex digits, without a prefix.
      case 'p': put_integer(uintptr_t(va_arg(arguments_, void*)), 0, 16, false, s); break;
      case 'c': put_character(s); break;
      case 'C': put_other_character(s); break;
      case 's': put_own_text(s); break;
      case 'S': put_other_text(s); break;
      // These letters share the fixed notation, so "%e" writes no exponent.
      case 'e':
      case 'E':
      case 'f': put_float(va_arg(arguments_, double), false, s); break;
      // "%g" is the fixed form with the trailing zeros of the fraction removed.
      case 'g':
      case 'G': put_float(va_arg(arguments_, double), true, s); break;
      case 'n': store_count(s.length); break;
      case '%': put_ascii("%", 1); break;
      default: break;  // unknown: nothing written, no argument taken
    }
  }

  int64_t take_signed(length_kind length) {
    switch (length) {
      // Variadic calls pass a short as an int, so it is read as int and then cut back: 65535 under
      // "%hd" prints -1.
      case length_kind::short_int: return short(va_arg(arguments_, int));
      case length_kind::long_int: return va_arg(arguments_, long);
      case length_kind::long_long_int: return va_arg(arguments_, long long);
      default: return va_arg(arguments_, int);
    }
  }
  uint64_t take_unsigned(length_kind length) {
    switch (length) {
      case length_kind::short_int: return static_cast<unsigned short>(va_arg(arguments_, unsigned));
      case length_kind::long_int: return va_arg(arguments_, unsigned long);
      case length_kind::long_long_int: return va_arg(arguments_, unsigned long long);
      default: return va_arg(arguments_, unsigned);
    }
  }

  // Zero means no sign character; "+" wins over a space when both flags are given.
  char sign_of(bool negative, const spec& s) { return negative ? '-' : s.plus ? '+' : s.space ? ' ' : 0; }

  void put_signed(int64_t value, const spec& s) {
    // The magnitude in unsigned arithmetic keeps the most negative value whole.
    uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    put_integer(magnitude, sign_of(value < 0, s), 10, false, s);
  }

  // Spaces (right-justified), sign, zeros, digits, spaces (left-justified).
  void put_integer(uint64_t magnitude, char sign, unsigned radix, bool upper, const spec& s) {
    // Room for the longest case, the 22 octal digits of a 64-bit value. The digits are placed
    // against the end of the buffer, so first marks where they begin.
    C digits[24];
    C* end = digits + sizeof digits / sizeof *digits;
    C* first = put_digits(end, magnitude, radix, upper);
    size_t n = size_t(end - first);
    size_t precision = s.precision > 0 ? size_t(s.precision) : 0;
    // The precision is a minimum number of digits: 7 under "%.3d" gets two zeros and prints "007".
    size_t zeros = precision > n ? precision - n : 0;
    size_t body = n + zeros + (sign ? 1 : 0);
    size_t padding = s.width > body ? s.width - body : 0;
    // The padding moves behind the sign as zeros: -42 under "%05d" has a body of 3 and a padding
    // of 2, and prints "-0042".
    if (s.zero) {
      zeros += padding;
      padding = 0;
    }
    if (!s.left) fill(C(' '), padding);
    if (sign) put_ascii(&sign, 1);
    fill(C('0'), zeros);
    put(first, n);
    if (s.left) fill(C(' '), padding);
  }

  // Text padded with spaces to the width, before it or (left-justified) after it.
  void put_padded(const C* text, size_t n, const spec& s) {
    size_t padding = s.width > n ? s.width - n : 0;
    if (!s.left) fill(C(' '), padding);
    put(text, n);
    if (s.left) fill(C(' '), padding);
  }

  void put_character(const spec& s) {
    C c = C(take_int());
    put_padded(&c, 1, s);
  }

  // Narrow: a character above 126 as its bytes in the ANSI code page; wide: "?" for those.
  void put_other_character(const spec& s) {
    char16_t c = char16_t(take_int());
    if constexpr (sizeof(C) == 1) {
      if (c > 126) {
        // One character may become more than one byte, so the width is measured on the converted
        // text.
        string ansi;
        wide_to_ansi(ansi, wchars(&c, 1));
        put_padded(ansi.c_str(), ansi.length(), s);
        return;
      }
    } else if (c > 126) {
      c = u'?';
    }
    C out = C(c);
    put_padded(&out, 1, s);
  }

  void put_null(const spec& s) {
    C text[] = {C('<'), C('N'), C('U'), C('L'), C('L'), C('>')};
    put_padded(text, 6, s);
  }

  void put_own_text(const spec& s) {
    const C* text = va_arg(arguments_, const C*);
    // A null text prints as "<NULL>" in full, since the precision is not applied to it.
    if (!text) return put_null(s);
    // The precision cuts the text before padding: "%5.3s" of "engine" gives two spaces and "eng".
    put_padded(text, text_length(text, s.precision), s);
  }

  // Text of the other width through the system ANSI code page; the precision counts the
  // argument's own characters.
  void put_other_text(const spec& s) {
    if constexpr (sizeof(C) == 1) {
      const char16_t* text = va_arg(arguments_, const char16_t*);
      if (!text) return put_null(s);
      string ansi;
      wide_to_ansi(ansi, wchars(text, text_length(text, s.precision)));
      put_padded(ansi.c_str(), ansi.length(), s);
    } else {
      const char* text = va_arg(arguments_, const char*);
      if (!text) return put_null(s);
      ustring wide;
      ansi_to_wide(wide, bytes(reinterpret_cast<const uint8_t*>(text), text_length(text, s.precision)));
      put_padded(wide.c_str(), wide.length(), s);
    }
  }

  void put_float(double value, bool trim, const spec& s);

  // Stores the characters counted so far, through a pointer whose type follows the length prefix;
  // a prefix that does not match the caller's variable would write the wrong number of bytes.
  void store_count(length_kind length) {
    switch (length) {
      case length_kind::short_int: *va_arg(arguments_, short*) = short(count_); break;
      case length_kind::long_int: *va_arg(arguments_, long*) = long(count_); break;
      case length_kind::long_long_int: *va_arg(arguments_, long long*) = (long long)count_; break;
      default: *va_arg(arguments_, int*) = int(count_); break;
    }
  }

  // Held by reference, so the sink must outlive the formatter.
  format_sink<C>& sink_;
  va_list arguments_;
  size_t count_ = 0;
};

// The digits of a non-negative whole double, exact at every magnitude.
size_t whole_digits(double whole, char* out) {
  // Below 2^64 the cast to uint64_t is exact; from there on it would be undefined, so to_chars
  // writes the digits instead.
  if (whole < 18446744073709551616.0) {
    char buffer[24];
    char* end = buffer + sizeof buffer;
    char* first = put_digits(end, uint64_t(whole), 10);
    std::memcpy(out, first, size_t(end - first));
    return size_t(end - first);
  }
  std::to_chars_result r = std::to_chars(out, out + float_text_capacity, whole, std::chars_format::fixed, 0);
  return size_t(r.ptr - out);
}

// Sign, integer digits and the fraction (point and digits) of a finite value into out;
// returns the count of characters.
size_t fixed_notation(double value, char sign, int precision, bool trim, char* out) {
  size_t n = 0;
  if (sign) out[n++] = sign;
  double magnitude = std::fabs(value);
  double whole = std::floor(magnitude);
  double scale = 1;
  // Powers of ten up to 10^16 are exact in a double, so the scale itself adds no error.
  for (int i = 0; i < precision; ++i) scale *= 10;
  double scaled = (magnitude - whole) * scale;
  uint64_t fraction = uint64_t(scaled);
  if (scaled - double(fraction) >= 0.5) ++fraction;
  // Rounding can fill the fraction: 1.9996 at precision 3 scales to about 999.6, rounds to 1000
  // and carries, giving "2.000". At precision 0 the scale is 1, so 2.5 carries to "3".
  if (fraction >= uint64_t(scale)) {
    fraction -= uint64_t(scale);
    whole += 1;
  }
  n += whole_digits(whole, out + n);
  char digits[24];
  char* end = digits + sizeof digits;
  // put_digits writes no leading zeros, so they are added in front up to the precision: 0.05 at
  // precision 2 has the fraction 5, which becomes "05".
  char* first = put_digits(end, fraction, 10);
  while (end - first < precision) *--first = '0';
  if (trim)
    while (end > first && end[-1] == '0') --end;
  // When trimming has removed every digit the point is left out too: 2.0 under "%g" prints "2",
  // and 1.5 prints "1.5".
  if (precision >= 1 && end > first) {
    out[n++] = '.';
    std::memcpy(out + n, first, size_t(end - first));
    n += size_t(end - first);
  }
  return n;
}

template <class C>
void formatter<C>::put_float(double value, bool trim, const spec& s) {
  // NaN is written bare, without sign or padding; infinity below may carry a sign but also ignores
  // the width.
  if (std::isnan(value)) return put_ascii("#NAN", 4);
  // Negative zero is not less than zero, so it prints without a minus.
  char sign = sign_of(value < 0, s);
  char text[float_text_capacity];
  if (std::isinf(value)) {
    size_t n = 0;
    if (sign) text[n++] = sign;
    std::memcpy(text + n, "#INF", 4);
    return put_ascii(text, n + 4);
  }
  // A missing precision means 6 decimals, and larger requests are cut to 16, which also bounds the
  // text buffer.
  int precision = s.precision < 0 ? 6 : s.precision > max_float_precision ? max_float_precision : s.precision;
  size_t n = fixed_notation(value, sign, precision, trim, text);
  size_t padding = s.width > n ? s.width - n : 0;
  // Zeros go between sign and digits: -3.14159 under "%08.2f" makes "-3.14", 5 characters, and
  // prints as "-0003.14".
  if (s.zero) {
    size_t sign_length = sign ? 1 : 0;
    put_ascii(text, sign_length);
    fill(C('0'), padding);
    return put_ascii(text + sign_length, n - sign_length);
  }
  if (!s.left) fill(C(' '), padding);
  put_ascii(text, n);
  if (s.left) fill(C(' '), padding);
}

}  // namespace

// Returns the total the sink reported, after the sink has been finished.
size_t format_engine(format_sink<char>& sink, const char* format, va_list arguments) {
  return formatter<char>(sink, arguments).run(format);
}

size_t format_engine(format_sink<char16_t>& sink, const char16_t* format, va_list arguments) {
  return formatter<char16_t>(sink, arguments).run(format);
}

}  // namespace tool
