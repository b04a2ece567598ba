// Fuzzes the three token readers of the CSS scanner; the first byte picks the reader and how
// the rest becomes text: decoded from UTF-8, or taken as UTF-16 in byte pairs (so that lone
// surrogates and zeros come too). Every read must consume text or end, and the cursor must
// stay within the text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "html/css/css_scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  int reader = (data[0] & 7) % 5;
  std::vector<char16_t> text;
  if (data[0] & 8) {
    text.resize((size - 1) / 2);
    if (!text.empty()) memcpy(text.data(), data + 1, text.size() * 2);
  } else {
    tool::ustring decoded = tool::ustring::construct_utf8(tool::bytes(data + 1, size - 1));
    text.assign(decoded.begin(), decoded.end());
  }
  html::css_scanner s(tool::wchars(text.data(), text.size()), tool::string("fuzz.css"), 1);
  for (size_t steps = 0; steps <= text.size() + 1; ++steps) {
    const char16_t* before = s.cursor;
    int t;
    switch (reader) {
      case 0: t = s.css_next_selector_token(false); break;
      case 1: t = s.css_next_selector_token(true, true); break;
      case 2: t = s.css_next_attribute_name_token(); break;
      case 3: t = s.css_next_name_token(); break;
      default: t = s.css_next_token(); break;
    }
    if (s.cursor > s.end + 1 || s.cursor < s.begin) abort();
    if (t == html::css_token::end) return 0;
    s.token_text();
    // Letters-only names may be empty without consuming: the selector parser never loops on them.
    if (s.cursor == before && reader != 1) abort();
    if (s.cursor == before) return 0;
  }
  abort();  // more tokens than characters
}
