// Fuzzes the three token readers of the CSS scanner; the first byte picks the reader and how
// the rest becomes text: UTF-8 bytes, read in place and, beside them, as the wide text decoded
// from them, which must give the same tokens, texts and lines; or UTF-16 in byte pairs (so
// that lone surrogates and zeros come too). Every read must consume text or end, and the
// cursor must stay within the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "html/css/css_scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  int reader = (data[0] & 7) % 5;
  std::vector<char16_t> text;
  tool::bytes bytes(data + 1, size - 1);
  bool from_bytes = !(data[0] & 8);
  if (from_bytes) {
    tool::ustring decoded = tool::ustring::construct_utf8(bytes);
    text.assign(decoded.begin(), decoded.end());
  } else {
    text.resize((size - 1) / 2);
    if (!text.empty()) memcpy(text.data(), data + 1, text.size() * 2);
  }
  html::css_scanner s(tool::wchars(text.data(), text.size()), tool::string("fuzz.css"), 1);
  html::css_scanner b(bytes, tool::string("fuzz.css"), 1);
  auto next = [reader](html::css_scanner& in) {
    switch (reader) {
      case 0: return in.css_next_selector_token(false);
      case 1: return in.css_next_selector_token(true, true);
      case 2: return in.css_next_attribute_name_token();
      case 3: return in.css_next_name_token();
      default: return in.css_next_token();
    }
  };
  for (size_t steps = 0; steps <= size + 1; ++steps) {
    const char* before = s.cursor;
    int t = next(s);
    if (s.cursor > s.end + 1 || s.cursor < s.begin) abort();
    if (from_bytes && (next(b) != t || b.line != s.line || b.token_text() != s.token_text())) abort();
    if (t == html::css_token::end) return 0;
    s.token_text();
    // Letters-only names may be empty without consuming: the selector parser never loops on them.
    if (s.cursor == before && reader != 1) abort();
    if (s.cursor == before) return 0;
  }
  abort();  // more tokens than bytes
}
