// Reading tokens: the first character tells the kind (quote, "#", "(", digit or sign, letter;
// anything else is a one-character token), which is then read to its end.
#include "tool/value/json_lexer.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "tool/text/ascii.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tool::xjson {

namespace {

bool is_name_char(char16_t c) { return ascii::is_letter(c) || ascii::is_digit(c) || c == '_' || c == '-'; }
bool is_date_char(char16_t c) {
  return ascii::is_digit(c) || c == '-' || c == '+' || c == ':' || c == 'T' || c == 'Z' || c == 't' || c == 'z';
}

// "####-##-##*": four digits, a dash, two digits, a dash, two digits, then anything.
bool looks_like_date(wchars s) {
  static constexpr char pattern[] = "####-##-##";
  if (s.length < sizeof(pattern) - 1) return false;
  for (size_t i = 0; i + 1 < sizeof(pattern); ++i)
    if (pattern[i] == '#' ? !ascii::is_digit(s[i]) : s[i] != char16_t(pattern[i])) return false;
  return true;
}

// The first unit at or after p that is quote or a backslash, or end: eight units at a time
// with SSE2, else four at a time in a 64-bit word (a lane equal to the sought unit becomes
// zero after the exclusive or; the lowest flagged lane is exact, false flags only follow a
// true one). Units are read as the machine's little-endian words.
const char16_t* find_quote_or_escape(const char16_t* p, const char16_t* end, char16_t quote) {
#if defined(__SSE2__)
  const __m128i quotes = _mm_set1_epi16(short(quote)), escapes = _mm_set1_epi16('\\');
  for (; end - p >= 8; p += 8) {
    __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(w, quotes), _mm_cmpeq_epi16(w, escapes)));
    if (found) return p + __builtin_ctz(unsigned(found)) / 2;
  }
#endif
  constexpr uint64_t ones = 0x0001000100010001u, highs = 0x8000800080008000u;
  const uint64_t quotes64 = ones * quote, escapes64 = ones * '\\';
  for (; end - p >= 4; p += 4) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    uint64_t q = w ^ quotes64, e = w ^ escapes64;
    if (uint64_t found = ((q - ones) & ~q & highs) | ((e - ones) & ~e & highs)) return p + __builtin_ctzll(found) / 16;
  }
  while (p < end && *p != quote && *p != '\\') ++p;
  return p;
}

}  // namespace

bool lexer::colon_follows() {
  size_t after_token = pos_;
  skip_space_and_comments();
  bool colon = peek() == ':';
  pos_ = after_token;  // errors report the position after the last token
  return colon;
}

void lexer::skip_space_and_comments() {
  while (!at_end()) {
    char16_t c = peek();
    if (ascii::is_space(c)) {
      ++pos_;
    } else if (c == '/' && peek(1) == '/') {
      while (!at_end() && text_[pos_] != '\n') ++pos_;
      if (!at_end()) ++pos_;
    } else if (c == '/' && peek(1) == '*') {
      pos_ += 2;
      while (!at_end() && !(text_[pos_] == '*' && peek(1) == '/')) ++pos_;
      pos_ = pos_ + 2 <= text_.length ? pos_ + 2 : text_.length;
    } else {
      return;
    }
  }
}

int lexer::read_token() {
  token_text_ = wchars();
  if (at_end()) return token_end;
  char16_t c = text_[pos_];
  switch (c) {
    case '"':
    case '\'':
      ++pos_;
      return read_quoted(c) ? token_string : token_invalid;
    case '#': set_token(skip_while(ascii::is_hex_digit) + 1); return token_color;
    case '(': ++pos_; return read_parenthesised() ? token_string : token_invalid;
    case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
      return read_number();
    case '+':
    case '-':
      if (ascii::is_digit(peek(1))) return read_number();
      break;
    case 0: ++pos_; return token_invalid;
    default:
      if (ascii::is_letter(c) || c == '_') {
        set_token(skip_while(is_name_char));
        return token_name;
      }
  }
  ++pos_;
  return c;
}

// Moves past the run of accepted characters after the current one and answers where the
// current one was.
size_t lexer::skip_while(bool (*accept)(char16_t)) {
  size_t from = pos_++;
  while (pos_ < text_.length && accept(text_[pos_])) ++pos_;
  return from;
}

// A string without escapes is a slice of the text; escapes are replaced in the buffer.
bool lexer::read_quoted(char16_t quote) {
  const char16_t* const start = text_.start;
  const char16_t* const end = start + text_.length;
  const char16_t* p = find_quote_or_escape(start + pos_, end, quote);
  token_text_ = wchars(start + pos_, size_t(p - start) - pos_);
  pos_ = size_t(p - start);
  if (p == end) return false;
  if (*p == quote) {
    ++pos_;
    return true;
  }
  buffer_.assign(token_text_);
  while (!at_end()) {
    p = find_quote_or_escape(start + pos_, end, quote);
    buffer_.append(start + pos_, size_t(p - start) - pos_);
    pos_ = size_t(p - start);
    if (p == end) break;
    if (*p == quote) {
      ++pos_;
      token_text_ = buffer_.to_slice();
      return true;
    }
    read_escape();
  }
  return false;
}

bool lexer::read_parenthesised() {
  buffer_.clear();
  while (!at_end() && ascii::is_space(text_[pos_])) ++pos_;
  int nesting = 0;
  while (!at_end()) {
    char16_t c = text_[pos_];
    if (c == '\\') {
      read_escape();
      continue;
    }
    ++pos_;
    if (c == ')' && nesting-- == 0) {
      while (!buffer_.is_empty() && ascii::is_space(buffer_.last())) buffer_.pop();
      token_text_ = buffer_.to_slice();
      return true;
    }
    if (c == '(') ++nesting;
    buffer_.push(c);
  }
  return false;
}

// At a backslash. A "\u" takes four hexadecimal digits only when one more character follows
// them; otherwise, like any other escaped character, it stands for itself.
void lexer::read_escape() {
  ++pos_;
  if (at_end()) return;
  char16_t c = text_[pos_++];
  switch (c) {
    case 'b': c = 8; break;
    case 'f': c = 12; break;
    case 'n': c = '\n'; break;
    case 'r': c = '\r'; break;
    case 't': c = '\t'; break;
    case 'u':
      if (pos_ + 4 < text_.length && ascii::is_hex_digit(text_[pos_]) && ascii::is_hex_digit(text_[pos_ + 1]) &&
          ascii::is_hex_digit(text_[pos_ + 2]) && ascii::is_hex_digit(text_[pos_ + 3])) {
        c = 0;
        for (int i = 0; i < 4; ++i) c = char16_t(c << 4 | ascii::hex_value(text_[pos_ + i]));
        pos_ += 4;
      }
      break;
    default: break;
  }
  buffer_.push(c);
}

int lexer::read_number() {
  size_t from = pos_;
  bool sign = text_[pos_] == '+' || text_[pos_] == '-';
  bool prefixed_zero = !sign && text_[pos_] == '0' && pos_ + 2 < text_.length;
  if (sign) {
    ++pos_;
  } else if (prefixed_zero && (peek(1) == 'x' || peek(1) == 'X') && ascii::is_hex_digit(peek(2))) {
    pos_ += 2;
    skip_while(ascii::is_hex_digit);
    set_token(from);
    return token_number;
  } else if (prefixed_zero && (peek(1) == 'd' || peek(1) == 'D') && ascii::is_digit(peek(2))) {
    pos_ += 2;
    set_token(skip_while(is_date_char));
    return token_date;
  } else if (!prefixed_zero && looks_like_date(text_.sub(pos_))) {
    skip_while(is_date_char);
    set_token(from);
    return token_date;
  }
  bool point = false;
  for (; pos_ < text_.length; ++pos_) {
    char16_t c = text_[pos_];
    if (c == '.' && !point) point = true;
    else if (!ascii::is_digit(c)) break;
  }
  if (peek() == 'e' || peek() == 'E') {
    ++pos_;
    if ((peek() == '+' || peek() == '-') && ascii::is_digit(peek(1))) ++pos_;
    while (pos_ < text_.length && ascii::is_digit(text_[pos_])) ++pos_;
  }
  int tok = token_number;
  if (ascii::is_letter(peek())) {
    skip_while(ascii::is_letter);
    tok = token_number_unit;
  }
  set_token(from);
  return tok;
}

}  // namespace tool::xjson
