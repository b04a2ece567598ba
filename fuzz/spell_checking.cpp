// Fuzzes the spell checker with texts and tags from documents: a language tag (random bytes,
// paths and separators included) picks a dictionary or none, and random UTF-16 text (lone
// surrogates, ideographs, punctuation) is checked, its errors' spans staying inside the text;
// the first short misspelled word is asked for suggestions.
#include <cstdlib>

#include "html/view/application.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t tag_length = std::min<size_t>(data[0] % 16, size - 1);
  tool::ustring tag;
  for (size_t i = 0; i < tag_length; ++i) tag += char16_t(data[1 + i]);
  tool::handle<tool::spell_checker> any = html::application::get_spell_checker(tag.to_slice());
  static tool::handle<tool::spell_checker> english = html::application::get_spell_checker(u"en-US");
  tool::spell_checker* checker = any ? any.ptr() : english.ptr();
  if (!checker) return 0;
  const uint8_t* body = data + 1 + tag_length;
  size_t units = std::min<size_t>((size - 1 - tag_length) / 2, 4096);
  tool::array<char16_t> units_read(units);
  for (size_t i = 0; i < units; ++i) units_read[i] = char16_t(body[2 * i] | body[2 * i + 1] << 8);
  tool::ustring text(units_read.data(), units);
  tool::ustring first;
  checker->check(text.to_slice(), [&](tool::SPELL_CORRECTIVE_ACTION, uint32_t start, uint32_t length, tool::wchars) {
    if (size_t(start) + length > text.length()) std::abort();
    if (first.is_empty() && length <= 12) first = tool::ustring(text.to_slice().sub(start, length));
  });
  if (!first.is_empty()) checker->suggest(first.to_slice());
  return 0;
}
