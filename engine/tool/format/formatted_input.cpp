// The formatted-input run: walks the format, matches literal characters, and reads each
// conversion's field into a buffer within its width before converting it with the engine's own
// number readers. Every read counts one consumed character and every push-back gives it back,
// which is what %n reports.
#include "tool/format/formatted_input.h"

#include <cfloat>
#include <limits>

#include "tool/containers/array.h"
#include "tool/format/number_parse.h"
#include "tool/text/ascii.h"
#include "tool/unicode/uchar_class.h"

namespace tool {

namespace {

constexpr size_t number_width_limit = 512;
constexpr size_t text_width_default = 65535;
// Widths saturate here; no field is read that far.
constexpr size_t width_ceiling = size_t(1) << 30;

// The members of a %[ set as inclusive ranges of code units.
struct scan_set {
  bool inverted = false;
  array<char16_t> ranges;  // first, last, first, last ...

  void add(char16_t first, char16_t last) {
    ranges.push(first);
    ranges.push(last);
  }
  bool accepts(char16_t c) const {
    bool member = false;
    for (size_t i = 0; i + 1 < ranges.length() && !member; i += 2) member = c >= ranges[i] && c <= ranges[i + 1];
    return member != inverted;
  }
};

struct conversion {
  bool suppress = false;
  bool has_width = false;
  size_t width = 0;
  char16_t size = 0;  // 'h', 'l', 'L' or 0
  char16_t kind = 0;
  scan_set set;
};

// Beyond the float range a double has no float value; such numbers become infinities.
float to_float(double d) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  return d > FLT_MAX ? inf : d < -FLT_MAX ? -inf : float(d);
}

bool is_sign(char16_t c) { return c == u'-' || c == u'+'; }
// The set after "[" up to its "]"; false when the format ends first.
bool read_scan_set(wchars& format, scan_set& set) {
  if (!format.empty() && format[0] == u'^') {
    set.inverted = true;
    format.prune(1);
  }
  for (bool first = true; !format.empty(); first = false) {
    char16_t c = format[0];
    format.prune(1);
    if (c == u']' && !first) return true;
    if (format.length >= 2 && format[0] == u'-' && format[1] != u']' && format[1] >= c) {
      set.add(c, format[1]);
      format.prune(2);
    } else {
      set.add(c, c);
    }
  }
  return false;
}

// "*", width, size and conversion character after a "%".
bool read_conversion(wchars& format, conversion& c) {
  if (!format.empty() && format[0] == u'*') {
    c.suppress = true;
    format.prune(1);
  }
  for (; !format.empty() && ascii::is_digit(format[0]); format.prune(1)) {
    c.has_width = true;
    c.width = c.width < width_ceiling ? c.width * 10 + (format[0] - u'0') : width_ceiling;
  }
  if (!format.empty() && (format[0] == u'h' || format[0] == u'l' || format[0] == u'L')) {
    c.size = format[0];
    format.prune(1);
  }
  if (format.empty()) return false;
  c.kind = format[0];
  format.prune(1);
  return c.kind != u'[' || read_scan_set(format, c.set);
}

class scan_run {
public:
  scan_run(scan_source& in, scan_sink& out) : in_(in), out_(out) {}

  int run(wchars format) {
    while (!format.empty()) {
      char16_t f = format[0];
      if (is_space(f)) {
        while (!format.empty() && is_space(format[0])) format.prune(1);
        skip_space();
        continue;
      }
      format.prune(1);
      if (f == u'%' && (format.empty() || format[0] != u'%')) {
        conversion c;
        if (!read_conversion(format, c) || !convert(c)) break;
        continue;
      }
      if (f == u'%') format.prune(1);  // "%%" matches one "%"
      if (!match(f)) break;
    }
    return assigned_;
  }

private:
  bool read(char16_t& c) {
    if (!in_.read(c)) return false;
    ++consumed_;
    return true;
  }
  void unread(char16_t c) {
    in_.push_back(c);
    --consumed_;
  }

  // Consumes input white space; false when the input ends.
  bool skip_space() {
    char16_t c;
    while (read(c))
      if (!is_space(c)) {
        unread(c);
        return true;
      }
    return false;
  }

  bool match(char16_t expected) {
    char16_t c;
    if (!read(c)) return false;
    if (c == expected) return true;
    unread(c);
    return false;
  }

  // Takes the next input character into the field when the width allows and accept says so;
  // otherwise leaves it for the next read.
  template <class Accept>
  bool take(size_t& width, Accept accept) {
    char16_t c;
    if (width == 0 || !read(c)) return false;
    if (!accept(c)) {
      unread(c);
      return false;
    }
    field_.push(c);
    --width;
    return true;
  }
  bool take_either(size_t& width, char16_t a, char16_t b) {
    return take(width, [a, b](char16_t c) { return c == a || c == b; });
  }

  bool convert(const conversion& c) {
    field_.clear();
    if (c.kind == u'n') return store_count(c);
    if (c.kind != u'[' && c.kind != u'c' && !skip_space()) return false;
    switch (c.kind) {
      case u'd':
      case u'u': return scan_integer(c, 10);
      case u'o': return scan_integer(c, 8);
      case u'x':
      case u'X': return scan_integer(c, 16);
      case u'b': return scan_integer(c, 2);
      case u'i': return scan_integer(c, 0);
      case u'e':
      case u'E':
      case u'f':
      case u'g':
      case u'G':
      case u'N': return scan_float(c);
      case u's': return scan_text(c, text_width(c, text_width_default), [](char16_t ch) { return !is_space(ch); });
      case u'c': return scan_text(c, text_width(c, 1), [](char16_t) { return true; });
      case u'[': return scan_text(c, text_width(c, text_width_default), [&c](char16_t ch) { return c.set.accepts(ch); });
      default: return false;
    }
  }

  static size_t number_width(const conversion& c) {
    return !c.has_width || c.width > number_width_limit ? number_width_limit : c.width;
  }
  static size_t text_width(const conversion& c, size_t fallback) { return c.has_width ? c.width : fallback; }

  // Radix 0 settles the radix from the prefix; 16 takes an optional "0x".
  bool scan_integer(const conversion& c, unsigned radix) {
    size_t width = number_width(c);
    take(width, is_sign);
    size_t sign_length = field_.length();
    if (radix == 0 || radix == 16) {
      if (take_either(width, u'0', u'0')) {
        if (take_either(width, u'x', u'X')) radix = 16;
        else if (radix == 0) radix = 8;
      } else if (radix == 0) {
        radix = 10;
      }
    }
    while (take(width, [radix](char16_t ch) { return ascii::digit_value(ch, radix) >= 0; })) {}
    if (field_.length() == sign_length) return false;
    if (!c.suppress) put_integer(c.size, read_integer(radix));
    return counted(c);
  }

  int32_t read_integer(unsigned radix) const {
    wchars text = field_.to_slice();
    bool negative = text[0] == u'-';
    if (is_sign(text[0])) text.prune(1);
    uint32_t magnitude = 0;
    parse_uint32(text, magnitude, radix);
    return int32_t(negative ? 0u - magnitude : magnitude);
  }

  void put_integer(char16_t size, int32_t n) {
    if (size == u'l') out_.put_long(n);
    else if (size == u'h') out_.put_short(int16_t(n));
    else out_.put_int(n);
  }

  bool scan_float(const conversion& c) {
    size_t width = number_width(c);
    auto digit = [](char16_t ch) { return ascii::is_digit(ch); };
    take(width, is_sign);
    size_t digits = 0;
    while (take(width, digit)) ++digits;
    bool point = take_either(width, u'.', u'.');
    while (point && take(width, digit)) ++digits;
    if (digits == 0) return false;
    bool exponent = take_either(width, u'e', u'E');
    if (exponent) {
      take(width, is_sign);
      if (!take(width, digit)) return false;
      while (take(width, digit)) {}
    }
    if (!c.suppress) put_number(c, point || exponent);
    return counted(c);
  }

  void put_number(const conversion& c, bool fractional) {
    if (c.kind == u'N' && !fractional) {
      out_.put_int_signed(read_integer(10));
      return;
    }
    wchars text = field_.to_slice();
    double d = parse_double(text, 0);
    if (c.size == u'l' || c.size == u'L') out_.put_double(d);
    else out_.put_float(to_float(d));
  }

  // %s, %c and %[: at least one character that qualifies, at most width.
  template <class Accept>
  bool scan_text(const conversion& c, size_t width, Accept accept) {
    while (take(width, accept)) {}
    if (field_.is_empty()) return false;
    if (!c.suppress) out_.put_text(field_.data(), field_.length());
    return counted(c);
  }

  bool store_count(const conversion& c) {
    if (c.suppress) return true;
    int32_t n = int32_t(consumed_);
    if (c.size == u'h') out_.put_short_signed(int16_t(n));
    else if (c.size == u'l') out_.put_long_signed(n);
    else out_.put_int_signed(n);
    return true;
  }

  bool counted(const conversion& c) {
    if (!c.suppress) ++assigned_;
    return true;
  }

  scan_source& in_;
  scan_sink& out_;
  size_t consumed_ = 0;
  int assigned_ = 0;
  array<char16_t> field_;
};

}  // namespace

int scan_formatted(scan_source& in, scan_sink& out, wchars format) { return scan_run(in, out).run(format); }

}  // namespace tool
