// Percent-encoding with the four sets (general, component, path, file path) and percent-decoding. Each
// byte is judged by itself; wide text is encoded as UTF-8 first, a surrogate pair becoming one
// four-byte sequence.
#include "tool/text/ascii.h"
#include "tool/text/text_ops.h"
#include "tool/url/url.h"

namespace tool {

namespace {

// Bytes written unchanged: ASCII letters and digits and the set's punctuation.
class byte_set {
public:
  constexpr byte_set(const char* punctuation, bool backslash_as_slash) : backslash_as_slash(backslash_as_slash) {
    for (int c = 0; c < 256; ++c)
      kept_[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    for (; *punctuation; ++punctuation) kept_[uint8_t(*punctuation)] = true;
  }
  constexpr bool keeps(char c) const { return kept_[uint8_t(c)]; }

  const bool backslash_as_slash;

private:
  bool kept_[256]{};
};

// '%' stays in the general set so that encoded text is not encoded twice.
constexpr byte_set general_set("/:$-_.!*';,?&=@#%[]+", true);
constexpr byte_set component_set("-._~", false);
constexpr byte_set path_set("/#:-._~()[]!,", false);
constexpr byte_set file_path_set("/:-._~()[]!,", false);

constexpr char hex_digits[] = "0123456789ABCDEF";

string escape_with(chars text, const byte_set& set) {
  size_t length = 0;
  for (char c : text) length += set.keeps(c) || (set.backslash_as_slash && c == '\\') ? 1 : 3;
  string out;
  if (!out.set_length(length, false)) return out;
  char* p = out.head();
  for (char c : text) {
    if (set.keeps(c)) {
      *p++ = c;
    } else if (set.backslash_as_slash && c == '\\') {
      *p++ = '/';
    } else {
      *p++ = '%';
      *p++ = hex_digits[uint8_t(c) >> 4];
      *p++ = hex_digits[uint8_t(c) & 15];
    }
  }
  return out;
}

// The byte spelled by the two hexadecimal digits after the '%' at i, or -1.
int escaped_byte(chars text, size_t i) {
  if (i + 2 >= text.length) return -1;
  int hi = ascii::hex_value(text[i + 1]);
  int lo = ascii::hex_value(text[i + 2]);
  return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

}  // namespace

string url::escape(chars text) { return escape_with(text, general_set); }
string url::escape(wchars text) { return escape(to_utf8_bom(text, false)); }
string url::escape_component(chars text) { return escape_with(text, component_set); }
string url::escape_component(wchars text) { return escape_component(to_utf8_bom(text, false)); }
string url::escape_path(chars text) { return escape_with(text, path_set); }
string url::escape_path(wchars text) { return escape_path(to_utf8_bom(text, false)); }
string url::escape_file_path(chars text) { return escape_with(text, file_path_set); }

// "%%" is one '%'; a '%' without two hexadecimal digits after it is copied with what follows
// it (up to two characters); '+' stays '+'.
string url::unescape(chars text) {
  string out;
  if (!out.set_length(text.length, false)) return out;
  char* start = out.head();
  char* p = start;
  for (size_t i = 0; i < text.length;) {
    if (text[i] != '%') {
      *p++ = text[i++];
    } else if (i + 1 < text.length && text[i + 1] == '%') {
      *p++ = '%';
      i += 2;
    } else if (int byte = escaped_byte(text, i); byte >= 0) {
      *p++ = char(byte);
      i += 3;
    } else {
      for (size_t end = i + 3 < text.length ? i + 3 : text.length; i < end;) *p++ = text[i++];
    }
  }
  out.set_length(size_t(p - start));
  return out;
}

ustring url::unescape_w(chars text) {
  string raw = unescape(text);
  return ustring::construct_utf8(bytes(reinterpret_cast<const uint8_t*>(raw.c_str()), raw.length()));
}

}  // namespace tool
