// ScriptBreak over the shared break conditions (text/break_conditions.h), by the root rules:
// a soft break where a line may break before a character (a break the rules force, after a
// line feed, is left to the caller, which sees the character); white space, but not the
// characters after which a line must break; character stops at grapheme starts and word stops
// where ICU's word iterator starts a word.
#include <unicode/ubrk.h>
#include <unicode/uchar.h>

#include <string_view>
#include <vector>

#include "text/break_conditions.h"
#include "usp10.h"

namespace {

bool starts_grapheme(const WCHAR* text, int i) {
  char16_t c = text[i];
  if (c < 0x300) return true;  // no mark and no surrogate below U+0300
  if (c >= 0xDC00 && c < 0xE000 && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] < 0xDC00) return false;
  int8_t category = u_charType(c);
  return category != U_NON_SPACING_MARK && category != U_ENCLOSING_MARK;
}

// The thread's word iterator, opened once: opening one costs more than a short item.
struct word_iterator {
  UBreakIterator* it = nullptr;
  word_iterator() {
    UErrorCode status = U_ZERO_ERROR;
    it = ubrk_open(UBRK_WORD, "", nullptr, 0, &status);
    if (U_FAILURE(status)) it = nullptr;
  }
  ~word_iterator() {
    if (it) ubrk_close(it);
  }
};

// Sets fWordStop where a word starts.
void mark_word_starts(const WCHAR* text, int length, SCRIPT_LOGATTR* attributes) {
  thread_local word_iterator words;
  if (!words.it) return;
  UErrorCode status = U_ZERO_ERROR;
  ubrk_setText(words.it, reinterpret_cast<const UChar*>(text), length, &status);
  if (U_FAILURE(status)) return;
  for (int32_t start = ubrk_first(words.it), end = ubrk_next(words.it); end != UBRK_DONE;
       start = end, end = ubrk_next(words.it))
    if (ubrk_getRuleStatus(words.it) != UBRK_WORD_NONE) attributes[start].fWordStop = 1;
  ubrk_setText(words.it, nullptr, 0, &status);  // the iterator must not keep pointing into the text
}

}  // namespace

HRESULT ScriptBreak(const WCHAR* text, int length, const SCRIPT_ANALYSIS* analysis, SCRIPT_LOGATTR* attributes) {
  if (!text || length <= 0 || !analysis || !attributes) return E_INVALIDARG;
  std::u16string_view chars(text, size_t(length));
  thread_local std::vector<uint8_t> conditions;
  if (winapi::text::breaks_by_spaces(chars)) {
    conditions.resize(size_t(length) + 1);
    for (int b = 0; b <= length; ++b) conditions[size_t(b)] = winapi::text::space_break_condition(chars, uint32_t(b));
  } else if (!winapi::text::find_break_conditions(chars, nullptr, 0, uint32_t(length), conditions)) {
    return E_OUTOFMEMORY;
  }
  for (int i = 0; i < length; ++i) {
    SCRIPT_LOGATTR& a = attributes[i];
    a = SCRIPT_LOGATTR{};
    a.fSoftBreak = i > 0 && conditions[size_t(i)] == winapi::text::can_break;
    a.fWhiteSpace = winapi::text::is_white_space(text[i]) && conditions[size_t(i) + 1] != winapi::text::must_break;
    a.fCharStop = starts_grapheme(text, i);
  }
  mark_word_starts(text, length, attributes);
  return S_OK;
}
