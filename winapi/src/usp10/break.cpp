// ScriptBreak over the shared break conditions (text/break_conditions.h), by the root rules:
// a soft break where a line may break before a character (a break the rules force, after a
// line feed, is left to the caller, which sees the character); white space, but not the
// characters after which a line must break; character stops at grapheme starts and word stops
// where ICU's word iterator starts a word.
#include <unicode/ubrk.h>
#include <unicode/uchar.h>

#include <array>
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

// The word-boundary classes of ASCII characters, as the root rules take them (the colon is
// no mid-word letter there, and the double quote joins only Hebrew letters).
enum ascii_word_class : uint8_t { other, letter, numeric, mid_num, mid_num_let, extend_num_let, space, newline, class_count };

constexpr std::array<uint8_t, 128> ascii_classes = [] {
  std::array<uint8_t, 128> t{};
  for (int c = 'a'; c <= 'z'; ++c) t[size_t(c)] = t[size_t(c - 'a' + 'A')] = letter;
  for (int c = '0'; c <= '9'; ++c) t[size_t(c)] = numeric;
  t['.'] = t['\''] = mid_num_let;
  t[','] = t[';'] = mid_num;
  t['_'] = extend_num_let;
  t[' '] = space;
  t['\n'] = t['\r'] = t[0x0B] = t[0x0C] = newline;
  return t;
}();

// Whether a pair joins whatever surrounds it (1), never (0), or as the characters around the
// pair decide (2: a middle character between letters or between digits).
enum : uint8_t { apart = 0, joined = 1, by_context = 2 };
constexpr std::array<std::array<uint8_t, class_count>, class_count> ascii_pairs = [] {
  std::array<std::array<uint8_t, class_count>, class_count> t{};
  for (uint8_t x : {letter, numeric})
    for (uint8_t y : {letter, numeric}) t[x][y] = joined;
  t[space][space] = joined;
  for (uint8_t x : {letter, numeric, extend_num_let}) t[x][extend_num_let] = joined;
  t[extend_num_let][letter] = t[extend_num_let][numeric] = joined;
  for (uint8_t mid : {mid_num, mid_num_let}) {
    t[letter][mid] = t[numeric][mid] = by_context;
    t[mid][letter] = t[mid][numeric] = by_context;
  }
  return t;
}();

// A middle character joins when the same kind lies on both its sides: letters around "." or
// "'", digits around any of ". ' , ;".
bool middle_joins(uint8_t before, uint8_t mid, uint8_t after) {
  if (before != after) return false;
  return before == numeric || (before == letter && mid == mid_num_let);
}

// The attributes of ASCII text in one pass over the line-break conditions: every character a
// character stop, and fWordStop where a word starts, as the word iterator would put it (a
// segment the rules join is a word when it holds a letter, a digit or two joined underscores).
// False, with nothing set, when the text is not all ASCII.
bool ascii_attributes(const WCHAR* text, int length, const std::vector<uint8_t>& conditions, SCRIPT_LOGATTR* attributes) {
  thread_local std::vector<uint8_t> classes;
  classes.resize(size_t(length) + 2);
  uint8_t* k = classes.data() + 1;  // with an "other" on either side
  k[-1] = k[length] = other;
  for (int i = 0; i < length; ++i) {
    if (text[i] >= 0x80) return false;
    k[i] = ascii_classes[text[i]];
  }
  int start = 0;
  bool word = false;
  for (int i = 0; i < length; ++i) {
    char16_t c = text[i];
    bool white = (c == ' ' || (c >= '\t' && c <= '\r')) && conditions[size_t(i) + 1] != winapi::text::must_break;
    attributes[i] = SCRIPT_LOGATTR{BYTE(i > 0 && conditions[size_t(i)] == winapi::text::can_break), BYTE(white), 1, 0, 0, 0};
    uint8_t a = k[i - 1], b = k[i];
    uint8_t pair = i > 0 ? ascii_pairs[a][b] : apart;
    bool join = pair == joined ||
                (pair == by_context && (b == mid_num || b == mid_num_let ? middle_joins(a, b, k[i + 1])
                                                                         : middle_joins(k[i - 2], a, b)));
    if (join) {
      word = word || b == letter || b == numeric || b == extend_num_let;
      continue;
    }
    if (i > 0) attributes[start].fWordStop = word;
    start = i;
    word = b == letter || b == numeric;
  }
  attributes[start].fWordStop = word;
  return true;
}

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
  if (ascii_attributes(text, length, conditions, attributes)) return S_OK;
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
