// The scanner's shared character rules: white space and line counting, comments, escapes,
// names in their modes, quoted strings, and handing a token back.
#include "html/css/css_scanner.h"

#include <array>

#include "tool/text/ascii.h"
#include "tool/text/string_convert.h"
#include "tool/unicode/uchar_class.h"
#include "tool/unicode/utf16.h"
#include "tool/unicode/utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace html {

namespace {

int hex_value(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

bool is_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The bytes that skip_block looks at: line feeds, comment starts, quotes, escapes and braces.
constexpr char block_mark_bytes[] = {'\n', '/', '"', '\'', '\\', '{', '}'};
constexpr auto block_marks = [] {
  std::array<bool, 256> marks{};
  for (char c : block_mark_bytes) marks[uint8_t(c)] = true;
  return marks;
}();

// Bytes that read in place: well-formed UTF-8 without a leading byte-order mark.
bool reads_in_place(tool::bytes in) {
  if (in.length >= 3 && in[0] == 0xEF && in[1] == 0xBB && in[2] == 0xBF) return false;
  for (size_t i = 0; i < in.length;) {
    i += tool::utf8_ascii_run(in.start + i, in.length - i);
    if (i == in.length) break;
    tool::utf8_lead lead = tool::utf8_lead_of(in[i]);
    if (lead.length == 0 || i + lead.length > in.length) return false;
    if (in[i + 1] < lead.second_low || in[i + 1] > lead.second_high) return false;
    for (size_t k = 2; k < lead.length; ++k)
      if ((in[i + k] & 0xC0) != 0x80) return false;
    i += lead.length;
  }
  return true;
}

#if defined(__SSE2__)
// Byte lanes of v that lie in [low, low + count), as unsigned bytes.
__m128i bytes_in_range(__m128i v, char low, int count) {
  __m128i offset = _mm_xor_si128(_mm_sub_epi8(v, _mm_set1_epi8(low)), _mm_set1_epi8(char(0x80)));
  return _mm_cmplt_epi8(offset, _mm_set1_epi8(char(count - 0x80)));
}

// The lanes of v that continue a name: letters, or with other_names also digits, "_" and "-",
// or the one extra byte.
__m128i name_lanes(__m128i v, bool other_names, char extra) {
  __m128i in = bytes_in_range(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 26);
  if (other_names)
    in = _mm_or_si128(_mm_or_si128(in, bytes_in_range(v, '0', 10)),
                      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('-')), _mm_cmpeq_epi8(v, _mm_set1_epi8('_'))));
  return _mm_or_si128(in, _mm_cmpeq_epi8(v, _mm_set1_epi8(extra)));
}

// The block is stored whole, the token counting only its first n characters.
void widen_into(css_token_buffer& token, __m128i v, size_t n) {
  const __m128i zero = _mm_setzero_si128();
  char16_t* to = token.room_for(16);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi8(v, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8), _mm_unpackhi_epi8(v, zero));
  token.extend(n);
}

// The leading name bytes (see name_lanes) widened into the token sixteen at a time; past them.
const char* widen_name_bytes(const char* p, const char* end, bool other_names, char extra, css_token_buffer& token) {
  while (end - p >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    unsigned out = ~unsigned(_mm_movemask_epi8(name_lanes(v, other_names, extra))) & 0xFFFFu;
    size_t n = out ? size_t(__builtin_ctz(out)) : 16;
    widen_into(token, v, n);
    p += n;
    if (out) break;
  }
  return p;
}

// A name that starts at p (with a letter, or with other_names "_" or "-"), is all ASCII and
// ends within the sixteen bytes at p at an ASCII byte that is no backslash, as most names do:
// widened into the token; past it. Null, with nothing written, for any other.
const char* widen_short_name(const char* p, const char* end, bool other_names, char extra, css_token_buffer& token) {
  if (end - p < 16) return nullptr;
  char first = *p;
  if (!tool::ascii::is_letter(first) && !(other_names && (first == '_' || first == '-'))) return nullptr;
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  unsigned out = ~unsigned(_mm_movemask_epi8(name_lanes(v, other_names, extra))) & 0xFFFFu;
  if (!out) return nullptr;
  size_t n = size_t(__builtin_ctz(out));
  if (uint8_t(p[n]) >= 0x80 || p[n] == '\\') return nullptr;
  widen_into(token, v, n);
  return p + n;
}

// Past the leading bytes, sixteen at a time, that are none of skip_block's marks; where a
// lane is one, exactly to it.
const char* pass_unmarked_bytes(const char* p, const char* end) {
  for (; end - p >= 16; p += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i marked = _mm_setzero_si128();
    for (char mark : block_mark_bytes) marked = _mm_or_si128(marked, _mm_cmpeq_epi8(v, _mm_set1_epi8(mark)));
    if (unsigned found = unsigned(_mm_movemask_epi8(marked))) return p + __builtin_ctz(found);
  }
  return p;
}
#else
const char* widen_name_bytes(const char* p, const char*, bool, char, css_token_buffer&) { return p; }
const char* widen_short_name(const char*, const char*, bool, char, css_token_buffer&) { return nullptr; }
const char* pass_unmarked_bytes(const char* p, const char*) { return p; }
#endif

}  // namespace

tool::string css_narrow(tool::wchars text) {
  tool::string out;
  // ASCII, as names nearly always are, reads the same in every code page.
  bool ascii = true;
  for (char16_t c : text) ascii &= c < 0x80;
  if (!ascii) {
    tool::wide_to_ansi(out, text);
    return out;
  }
  if (text.length == 0 || !out.set_length(text.length, false)) return out;
  char* to = out.head();
  for (size_t i = 0; i < text.length; ++i) to[i] = char(text[i]);
  return out;
}

css_narrow_name::css_narrow_name(tool::wchars w) {
  // Copied in one pass that also tells whether every character was ASCII.
  char16_t seen = 0;
  if (w.length < sizeof short_)
    for (size_t i = 0; i < w.length; ++i) {
      seen |= w[i];
      short_[i] = char(w[i]);
    }
  if (w.length >= sizeof short_ || seen >= 0x80) {
    long_ = css_narrow(w);
    text_ = long_.c_str();
    length_ = long_.length();
    return;
  }
  short_[w.length] = 0;
  text_ = short_;
  length_ = w.length;
}

tool::string css_scanner::shared_narrow_token_text() {
  css_narrow_name name(token_text());
  return shared_narrow_texts_.of(name.to_slice());
}

css_scanner::css_scanner(tool::wchars text, const tool::string& source_url, int first_line)
    : source_url(source_url), line(first_line), token_line_(first_line) {
  own_wide(text);
}

void css_scanner::read_utf8(tool::bytes utf8) {
  if (!reads_in_place(utf8)) {
    tool::array<char16_t> wide;
    tool::utf8_decode_append(utf8, wide);
    own_wide(wide.to_slice());
    return;
  }
  begin = cursor = token_start = reinterpret_cast<const char*>(utf8.start);
  end = begin + utf8.length;
}

// Lone surrogates are written in their three-byte form, which decode() reads back.
void css_scanner::own_wide(tool::wchars text) {
  own_.resize(text.length * 3);
  char* o = own_.data();
  for (size_t i = 0; i < text.length; ++i) {
    char32_t c = text[i];
    if (c < 0x80) {
      *o++ = char(c);
      continue;
    }
    if (tool::is_high_surrogate(char16_t(c)) && i + 1 < text.length && tool::is_low_surrogate(text[i + 1]))
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    o += tool::utf8_encode(c, reinterpret_cast<uint8_t*>(o));
  }
  begin = cursor = token_start = own_.data();
  end = o;
}

const tool::handle<rule_texts>& css_scanner::selector_texts() {
  if (!selector_texts_) selector_texts_ = new rule_texts(source_url);
  return selector_texts_;
}

tool::ustring css_scanner::wide_text(tool::chars text) {
  tool::ustring out;
  const char* from = text.start;
  const char* to = text.end();
  if (from >= to || !out.set_length(text.length, false)) return out;
  char16_t* o = out.head();
  while (from < to) {
    if (uint8_t(*from) < 0x80) {
      *o++ = char16_t(*from++);
      continue;
    }
    o += tool::utf16_encode(decode(from), o);
    from += char_length(*from);
  }
  out.set_length(size_t(o - out.c_str()));
  return out;
}

bool css_scanner::units_left_over(size_t n) const {
  size_t bytes = remaining();
  // A unit takes one to three bytes.
  if (bytes <= n) return false;
  if (bytes > 3 * n) return true;
  size_t units = 0;
  for (const char* p = cursor; p < end; p += char_length(*p)) units += char_length(*p) == 4 ? 2 : 1;
  return units > n;
}

bool css_scanner::is_alpha_at(const char* p) const { return p < end && tool::is_alpha(unit_at(p)); }

bool css_scanner::at_space() const {
  uint8_t b = uint8_t(*cursor);
  if (b < 0x80) return tool::is_space(char32_t(b));
  return tool::is_space(unit_at(cursor));
}

void css_scanner::append_char() {
  char32_t c = decode(cursor);
  cursor += char_length(*cursor);
  append_code_point(c);
}

void css_scanner::append_text(const char* from, const char* to) {
  // ASCII goes in by runs.
  while (from < to) {
    const char* run = from + tool::utf8_ascii_run(reinterpret_cast<const uint8_t*>(from), size_t(to - from));
    token_.append_ascii(from, size_t(run - from));
    from = run;
    if (from == to) return;
    char16_t pair[2];
    token_.append(pair, size_t(tool::utf16_encode(decode(from), pair)));
    from += char_length(*from);
  }
}

tool::wchars css_scanner::token_text() { return token_.text(); }

void css_scanner::unread() {
  cursor = token_start;
  line = token_line_;
}

bool css_scanner::skip_quoted() {
  char16_t c = skip_space();
  if (c != u'"' && c != u'\'') return false;
  start_token();
  read_string();
  return true;
}

int css_scanner::skip_block(int depth) {
  // Only a quote that follows a comment, with nothing but white space between, needs to know
  // which characters are white space.
  bool after_comment = false;
  while (cursor < end) {
    if (!after_comment) {
      // Bytes that are none of the cases below are passed in one run.
      cursor = pass_unmarked_bytes(cursor, end);
      while (cursor < end && !block_marks[uint8_t(*cursor)]) ++cursor;
      if (cursor == end) break;
    }
    char16_t c = uint8_t(*cursor);
    switch (c) {
      case u'\n':
        ++line;
        ++cursor;
        continue;
      case u'/':
        if (skip_comment() == comment::skipped) {
          after_comment = true;
          continue;
        }
        if (at_end()) return css_token::end;
        break;
      case u'"': case u'\'':
        if (after_comment) break;
        start_token();
        read_string();
        continue;
      case u'\\':
        // An escaped character is part of a name; a hex digit after the backslash is plain.
        if (!can_start_escape() || hex_value(char16_t(uint8_t(cursor[1]))) >= 0) break;
        if (cursor[1] == '\n') ++line;
        ++cursor;
        skip_char();
        after_comment = false;
        continue;
      case u'{':
        ++depth;
        break;
      case u'}':
        if (depth <= 1 || --depth == 0) return ++cursor, c;
        break;
      default:
        if (after_comment && at_space()) {
          skip_char();
          continue;
        }
        break;
    }
    after_comment = false;
    ++cursor;
  }
  return css_token::end;
}

bool css_scanner::skip_to(tool::wchars set, tool::wchars& before) {
  const char* from = cursor;
  for (; cursor < end; ++cursor) {
    char16_t c = uint8_t(*cursor);
    if (c < 0x80 && set.contains(c)) {
      std::swap(token_, before_);
      token_.clear();
      append_text(from, cursor++);
      std::swap(token_, before_);
      before = before_.text();
      return true;
    }
    if (c == u'\n') ++line;
  }
  cursor = end;
  return false;
}

namespace {

// What a byte is to the white space rule: no space, space, a line feed, or the lead of a
// character past ASCII, which is looked up.
enum : uint8_t { not_space, space, line_feed, other };
constexpr auto space_kinds = [] {
  std::array<uint8_t, 256> kinds{};
  for (int b = 0x09; b <= 0x0D; ++b) kinds[b] = space;
  for (int b = 0x1C; b <= 0x20; ++b) kinds[b] = space;
  kinds['\n'] = line_feed;
  for (int b = 0x80; b < 0x100; ++b) kinds[b] = other;
  return kinds;
}();

// The name modes (a bit each, in the order of css_scanner::name_mode) in which an ASCII
// character continues a name: letters in all, digits, "_" and "-" in all but letters, "." in
// values and "!" in declaration names. Bytes past ASCII have none: they are looked up.
constexpr auto name_char_modes = [] {
  enum : uint8_t { value = 1, selector = 2, declaration = 4, letters = 8, attribute = 16 };
  std::array<uint8_t, 256> modes{};
  for (int c = 'a'; c <= 'z'; ++c) modes[c] = modes[c - 32] = value | selector | declaration | letters | attribute;
  for (int c = '0'; c <= '9'; ++c) modes[c] = value | selector | declaration | attribute;
  modes['_'] = modes['-'] = value | selector | declaration | attribute;
  modes['.'] = value;
  modes['!'] = declaration;
  return modes;
}();

}  // namespace

char16_t css_scanner::skip_space_run() {
  for (; cursor < end; ++cursor) {
    uint8_t kind = space_kinds[uint8_t(*cursor)];
    if (kind == not_space) break;
    if (kind == line_feed) ++line;
    if (kind != other) continue;
    if (!tool::is_space(unit_at(cursor))) break;
    cursor += char_length(*cursor) - 1;
  }
  return peek();
}

bool css_scanner::read_slash() {
  switch (skip_comment()) {
    case comment::skipped: return false;
    case comment::unterminated: return true;
    case comment::none: ++cursor; return true;
  }
  return true;
}

// A "/" begins a comment only with more than four characters left from it.
css_scanner::comment css_scanner::skip_comment() {
  if (peek() != u'/' || !units_left_over(4)) return comment::none;
  if (peek(1) == u'/') {
    for (cursor += 2; cursor < end;)
      if (*cursor++ == u'\n') return ++line, comment::skipped;
    return comment::skipped;
  }
  if (peek(1) != u'*') return comment::none;
  for (cursor += 2; cursor < end; ++cursor) {
    if (*cursor == u'\n') ++line;
    else if (*cursor == '*' && cursor + 1 < end && cursor[1] == '/') return cursor += 2, comment::skipped;
  }
  return comment::unterminated;
}

// A backslash before the end, or before a zero character (where zero-terminated text ends), is
// no escape.
bool css_scanner::can_start_escape() const { return peek() == u'\\' && cursor + 1 < end && cursor[1] != 0; }

// An escape of exactly one hex digit, which ends a name instead of adding to it.
bool css_scanner::is_lone_hex_escape() const {
  return hex_value(peek(1)) >= 0 && hex_value(peek(2)) < 0;
}

// At a backslash that has a character after it. Hex escapes take up to six digits; code points
// above U+FFFF become surrogate pairs, and 0, surrogates and values past U+10FFFF become U+FFFD.
void css_scanner::read_escape(bool in_string) {
  char16_t c = peek(1);
  if (hex_value(c) < 0) {
    ++cursor;
    if (c == u'\n' && !in_string) ++line;
    if (c != u'n' && c != u'r' && c != u't') return append_char();
    ++cursor;
    append(c == u'n' ? u'\n' : c == u'r' ? u'\r' : u'\t');
    return;
  }
  const char* p = cursor + 1;
  char32_t code = 0;
  int digits = 0;
  for (int d; digits < 6 && p < end && (d = hex_value(char16_t(uint8_t(*p)))) >= 0; ++p, ++digits)
    code = code * 16 + char32_t(d);
  cursor = p;
  append_code_point(code == 0 || is_surrogate(code) || code > 0x10FFFF ? 0xFFFD : code);
}

void css_scanner::append_code_point(char32_t c) {
  if (c < 0x10000) return append(char16_t(c));
  c -= 0x10000;
  append(char16_t(0xD800 + (c >> 10)));
  append(char16_t(0xDC00 + (c & 0x3FF)));
}

// Past ASCII: letters, and in every mode but letters the digits of other scripts.
bool css_scanner::is_other_name_char(char32_t c, name_mode mode) const {
  return tool::is_alpha(c) || (mode != name_mode::letters && tool::is_digit(c));
}

inline bool css_scanner::can_start_name(name_mode mode) const {
  char16_t c = peek();
  if (at_end()) return false;
  if (c == u'\\') return can_start_escape() && !is_lone_hex_escape();
  if (mode == name_mode::attribute && c == u'@') return true;
  if (c >= 0x80 ? is_alpha_at(cursor) : (name_char_modes[c] & (1u << int(name_mode::letters))) != 0) return true;
  return mode != name_mode::letters && (c == u'_' || c == u'-');
}

// Reads a name into the token buffer; false, with nothing consumed, when none can start. In a
// name an escape of exactly one hex digit is no escape: the name ends at its digit.
bool css_scanner::read_name(name_mode mode) {
  bool other_names = mode != name_mode::letters;
  if (mode != name_mode::attribute)
    if (const char* after = widen_short_name(cursor, end, other_names, extra_name_byte(mode), token_)) {
      cursor = after;
      return true;
    }
  return read_long_name(mode);
}

bool css_scanner::read_long_name(name_mode mode) {
  if (!can_start_name(mode)) return false;
  if (mode == name_mode::attribute && peek() == u'@') append(char16_t(*cursor++));
  uint8_t bit = uint8_t(1u << int(mode));
  bool other_names = mode != name_mode::letters;
  char extra = extra_name_byte(mode);
  while (cursor < end) {
    // Runs of plain ASCII name characters go into the token at once.
    cursor = widen_name_bytes(cursor, end, other_names, extra, token_);
    const char* run = cursor;
    while (run < end && (name_char_modes[uint8_t(*run)] & bit)) ++run;
    token_.append_ascii(cursor, size_t(run - cursor));
    cursor = run;
    if (cursor == end) break;
    if (uint8_t(*cursor) >= 0x80) {
      if (!is_other_name_char(unit_at(cursor), mode)) break;
      append_char();
      continue;
    }
    if (*cursor != u'\\' || !can_start_escape()) break;
    if (is_lone_hex_escape()) {
      ++cursor;
      break;
    }
    read_escape(false);
  }
  return true;
}

// At the opening quote. No closing quote before the end: an error at the end of the text.
int css_scanner::read_string() {
  char quote = *cursor++;
  while (cursor < end) {
    const char* run = cursor;
    while (run < end && *run != quote && *run != '\\') ++run;
    append_text(cursor, run);
    cursor = run;
    if (cursor == end) break;
    if (*cursor == quote) return ++cursor, css_token::string;
    if (can_start_escape()) read_escape(true);
    else append(u'\\'), ++cursor;
  }
  return css_token::error;
}

}  // namespace html
