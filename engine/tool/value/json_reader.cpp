// The reader of value text and JSON: a recursive descent over the lexer's tokens. A value
// sequence (the value of a map entry or array element) of several items becomes an array,
// so "1px solid red" is three values; separators between entries are optional.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "tool/text/ascii.h"
#include "tool/time/date_time.h"
#include "tool/format/format.h"
#include "tool/containers/hash.h"
#include "tool/value/json.h"
#include "tool/value/json_lexer.h"
#include "tool/value/value.h"
#include "tool/value/value_objects.h"

namespace tool::xjson {

namespace {

bool is_sequence_end(int tok) { return tok == ',' || tok == ';' || tok == ']' || tok == '}' || tok == token_end; }

// Tokens that may start the next entry of an array or map without a separator.
bool starts_entry(int tok) { return tok == '[' || tok == '{' || (tok >= token_number && tok <= token_name); }

// Whether a decimal text that does not fit a double is too large (rather than too small).
bool decimal_overflows(const char* p, const char* end) {
  int64_t magnitude = 0;  // the power of ten of the leading digit, before the exponent
  bool leading = true, point = false;
  for (; p < end && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      point = true;
    } else if (leading && *p == '0') {
      if (point) --magnitude;
    } else if (leading) {
      leading = false;
      if (point) --magnitude;
    } else if (!point) {
      ++magnitude;
    }
  }
  int64_t exponent = 0;
  if (p < end) {
    bool negative = ++p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    for (; p < end && exponent < 1'000'000'000; ++p) exponent = exponent * 10 + (*p - '0');
    if (negative) exponent = -exponent;
  }
  return !leading && magnitude + exponent > 0;
}

// A decimal number token as the nearest double, so that a float written in its shortest form
// reads back to the same double. Out of range: an infinity or a zero of the number's sign.
double read_decimal(wchars text) {
  char small[64];
  array<char> large;
  char* p = small;
  if (text.length > sizeof small) {
    large.resize(text.length);
    p = large.data();
  }
  for (size_t i = 0; i < text.length; ++i) p[i] = char(text[i]);  // number tokens are ASCII
  const char* end = p + text.length;
  bool negative = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  double d = 0;
  if (std::from_chars(p, end, d).ec == std::errc::result_out_of_range)
    d = decimal_overflows(p, end) ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -d : d;
}

// An integer from -2147483648 to 2147483647 is an integer value. Above it, a decimal integer up
// to 4294967295 is a 64-bit integer, so that the number reads as written, while a hexadecimal
// one keeps its low 32 bits as an integer value: that is how colours and masks are written
// ("0xFF336699"). Any other integer, and a number with a fraction or exponent, is a float;
// integers too large for 64 bits are read as floats rather than wrapped.
value number_value(wchars text) {
  bool hex = text.length > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  size_t i = hex ? 2 : 0;
  bool negative = !hex && text.length && text[0] == '-';
  if (!hex && text.length && (text[0] == '-' || text[0] == '+')) ++i;
  uint64_t m = 0;
  double wide = 0;  // the hexadecimal magnitude, kept once it passes 64 bits
  bool overflow = false;
  size_t first = i;
  for (; i < text.length; ++i) {
    char16_t c = text[i];
    bool digit = c >= '0' && c <= '9';
    if (!digit && !(hex && ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'))) break;
    unsigned d = unsigned(ascii::hex_value(c));
    unsigned radix = hex ? 16 : 10;
    wide = wide * radix + d;
    overflow |= m > (UINT64_MAX - d) / radix;
    m = m * radix + d;
  }
  if (i == first) return value();
  if (i < text.length || (overflow && !hex)) return value::make_float(read_decimal(text));
  if (overflow) return value::make_float(wide);
  if (negative) return m <= 0x80000000u ? value::make_int(int32_t(-int64_t(m))) : value::make_float(-double(m));
  if (m <= 0x7FFFFFFFu || (hex && m <= 0xFFFFFFFFu)) return value::make_int(int32_t(uint32_t(m)));
  return m <= 0xFFFFFFFFu ? value::make_int64(int64_t(m)) : value::make_float(double(m));
}

// 3 or 4 digits are doubled; the fourth component lands in the top byte as written.
value color_value(wchars digits) {
  uint32_t c[4] = {0, 0, 0, 0};
  size_t n = digits.length;
  if (n == 3 || n == 4) {
    for (size_t i = 0; i < n; ++i) c[i] = uint32_t(ascii::hex_value(digits[i])) * 17;
  } else if (n == 6 || n == 8) {
    for (size_t i = 0; i < n / 2; ++i) c[i] = uint32_t(ascii::hex_value(digits[2 * i]) << 4 | ascii::hex_value(digits[2 * i + 1]));
  } else {
    return value();
  }
  return value::make_color(c[0] | c[1] << 8 | c[2] << 16 | c[3] << 24);
}

value name_value(wchars name) {
  if (name == wchars(u"true")) return value::make_bool(true);
  if (name == wchars(u"false")) return value::make_bool(false);
  if (name == wchars(u"null")) return value::make_null();
  if (name == wchars(u"undefined")) return value();
  return value::make_symbol(name);
}

ustring error_message(wchars text, size_t position) {
  size_t line = 0, line_start = 0;
  for (size_t i = 0; i < position; ++i)
    if (text[i] == '\n') ++line, line_start = i + 1;
  return format(u"JSON parsing error in line %d at %d position", int(line), int(position - line_start));
}

class reader {
public:
  reader(wchars text, bool map_mode) : lex_(text), map_mode_(map_mode) {}

  value read() { return map_mode_ ? map_body(true) : item(lex_.next()); }
  size_t position() const { return lex_.position(); }

private:
  [[noreturn]] void fail() const { throw parse_error{error_message(lex_.text(), lex_.position())}; }

  value item(int tok) {
    height_ = 0;
    switch (tok) {
      case '[': return array_body();
      case '{': return map_body(false);
      // Number tokens hold no white space, so they need no trimming.
      case token_number: return number_value(lex_.token_text());
      case token_number_unit: {
        wchars text = lex_.token_text();
        return value::parse_number(text);
      }
      case token_date: {
        unsigned flags = 0;
        date_time d = date_time::parse_iso_w(lex_.token_text(), flags);
        return value::make_date(d.ticks, flags);
      }
      case token_color: return color_value(lex_.token_text());
      case token_string: return value::make_string(lex_.token_text());
      case token_name: return name_value(lex_.token_text());
      default: fail();
    }
  }

  // The token after an item ends the sequence (left unread) when it is a separator, a closing
  // bracket, the end, or the key of the next map entry ("{a: 1 b: 2}").
  bool ends_sequence(int tok) {
    if (is_sequence_end(tok) || (tok >= token_number && tok <= token_name && lex_.colon_follows())) {
      lex_.push_back(tok);
      return true;
    }
    return false;
  }

  // Items up to the end of the sequence: none gives undefined, one gives the item, several an
  // array of them.
  value sequence(int tok) {
    if (is_sequence_end(tok)) {
      lex_.push_back(tok);
      height_ = 0;
      return value();
    }
    value first = item(tok);
    tok = lex_.next();
    if (ends_sequence(tok)) return first;
    int highest = height_;
    size_t base = stack_.length();
    stack_.push(std::move(first));
    do {
      stack_.push(item(tok));
      highest = std::max(highest, height_);
      tok = lex_.next();
    } while (!ends_sequence(tok));
    rise(highest);
    return array_from_stack(base);
  }

  // depth_ bounds the recursion of the reader; height_ the nesting of the values it makes,
  // which may exceed the brackets (a list of items inside an array is an array in turn), so
  // that whatever is read can also be written.
  void enter() {
    if (++depth_ > max_depth) fail();
  }
  void rise(int highest_item) {
    height_ = highest_item + 1;
    if (height_ > max_depth) fail();
  }

  // Items of open arrays and entries of open maps collect on one stack, so that each array
  // and map is allocated once at its final size.
  value array_from_stack(size_t base) {
    value list = value::make_array(0);
    list.get_array()->items.take_tail(stack_, base);
    return list;
  }

  value array_body() {
    enter();
    size_t base = stack_.length();
    int highest = 0;
    for (;;) {
      int tok = lex_.next();
      if (tok == ']') break;
      if (tok == token_end) fail();  // cut off
      stack_.push(sequence(tok));
      highest = std::max(highest, height_);
      tok = lex_.next();
      if (tok == ']') break;
      if (starts_entry(tok)) lex_.push_back(tok);
      else if (tok != ',' && tok != ';') fail();
    }
    --depth_;
    rise(highest);
    return array_from_stack(base);
  }

  // Keys repeat within a document: a quoted key whose text was seen recently shares that
  // string and its hash. The references of its copies are taken in batches, so that sharing
  // costs no counting per key. (Sharing other strings as well costs more than it saves.)
  // The key goes onto the stack, its hash onto key_hashes_.
  void push_key(int tok) {
    wchars text = lex_.token_text();
    height_ = 0;
    if (tok != token_string || text.length > max_shared_length || text.length == 0) {
      value k = tok == token_string ? value::make_string(text) : item(tok);
      key_hashes_.push(k.hash());
      stack_.push(std::move(k));
      return;
    }
    shared_key& k = keys_[cache_slot(text)];
    if (!k.key.is_string() || !same_text(k.key.get_chars(), text)) {
      k.key.drop_references(std::exchange(k.prepaid, 0));
      k.key = value::make_string(text);
      k.hash = hash_of(text);
    }
    if (k.prepaid == 0) k.key.add_references(k.prepaid = key_references_batch);
    --k.prepaid;
    key_hashes_.push(k.hash);
    stack_.push(k.key.copy_prepaid());
  }

  // Keys are short: a loop beats a call to compare memory.
  static bool same_text(wchars a, wchars b) {
    if (a.length != b.length) return false;
    for (size_t i = 0; i < a.length; ++i)
      if (a[i] != b[i]) return false;
    return true;
  }

  // A cheap spread of short texts over the cache (not empty).
  static size_t cache_slot(wchars text) {
    size_t n = text.length;
    return (n * 13 + text[0] * 31 + text[n / 2] * 7 + text[n - 1]) % key_cache_size;
  }

  // In map mode the top-level body may end at the end of the text.
  value map_body(bool top) {
    enter();
    size_t base = stack_.length();
    int highest = 0;
    for (;;) {
      int tok = lex_.next();
      if (tok == token_end && top) break;
      if (tok == token_end) fail();
      if (tok == '}') break;
      push_key(tok);
      highest = std::max(highest, height_);
      if (lex_.next() != ':') fail();
      stack_.push(sequence(lex_.next()));
      highest = std::max(highest, height_);
      tok = lex_.next();
      if (tok == '}') break;
      if (starts_entry(tok)) lex_.push_back(tok);
      else if (tok != ',' && tok != ';' && tok != token_end) fail();
    }
    --depth_;
    rise(highest);
    return map_from_stack(base);
  }

  // set_map_item without its copies: a positional item for an undefined key, else the
  // indexed lookup, so that a repeated key keeps its first place and its last value.
  value map_from_stack(size_t base) {
    value map = value::make_map();
    dictionary<value, value>& items = map.get_function()->items;
    size_t count = (stack_.length() - base) / 2;
    size_t hashes = key_hashes_.length() - count;
    items.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      value& k = stack_[base + 2 * i];
      value& v = stack_[base + 2 * i + 1];
      if (k.is_undefined())
        items.push_value(std::move(v));
      else
        items.set_hashed(std::move(k), key_hashes_[hashes + i], std::move(v));
    }
    stack_.resize(base);
    key_hashes_.resize(hashes);
    return map;
  }

  static constexpr size_t key_cache_size = 64;
  static constexpr size_t max_shared_length = 32;
  static constexpr int32_t key_references_batch = 64;

  // A recently seen key and the references taken for copies not yet made.
  struct shared_key {
    value key;
    uint32_t hash = 0;
    int32_t prepaid = 0;
    ~shared_key() { key.drop_references(prepaid); }
  };

  lexer lex_;
  bool map_mode_;
  int depth_ = 0;
  int height_ = 0;  // of the value read last
  array<value> stack_;
  array<uint32_t> key_hashes_;  // of the keys on the stack, in order
  shared_key keys_[key_cache_size];
};

}  // namespace

value parse(wchars& text, bool map_mode, const error_handler& on_error) {
  reader r(text, map_mode);
  try {
    return r.read();
  } catch (const parse_error& e) {
    text = text.sub(r.position());
    if (on_error) {
      on_error(e.message.to_slice());
      return value();
    }
    return value::make_string_shared(e.message, value::string_error);
  }
}

}  // namespace tool::xjson
