// Line break conditions through ICU's line break iterator. Each call breaks the whole text it
// is given, so the rules see the text around the boundaries asked for: sot never breaks (LB2),
// eot breaks as the rules end.
#include "text/break_conditions.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uloc.h>

#include <atomic>
#include <string>

namespace winapi::text {
namespace {

// ICU's line iterators by locale, a few per thread: opening one costs far more than a line.
class line_iterator_cache {
 public:
  ~line_iterator_cache() {
    for (auto& e : entries_) ubrk_close(e.iterator);
  }
  // Null when ICU has no iterator at all.
  UBreakIterator* for_locale(const char16_t* locale) {
    std::u16string key = locale ? locale : u"";
    for (auto& e : entries_)
      if (e.locale == key) return e.iterator;
    UBreakIterator* made = open(key);
    if (!made) return nullptr;
    if (entries_.size() == 8) {
      ubrk_close(entries_.front().iterator);
      entries_.erase(entries_.begin());
    }
    entries_.push_back({std::move(key), made});
    return made;
  }

 private:
  static UBreakIterator* open(const std::u16string& locale) {
    // "en-us" is a language tag; anything that is none breaks by the root rules.
    char tag[96] = {};
    char id[ULOC_FULLNAME_CAPACITY] = {};
    for (size_t i = 0; i < locale.size() && i + 1 < sizeof tag; ++i) tag[i] = locale[i] < 0x80 ? char(locale[i]) : '?';
    UErrorCode status = U_ZERO_ERROR;
    uloc_forLanguageTag(tag, id, sizeof id, nullptr, &status);
    if (U_FAILURE(status)) id[0] = 0;
    status = U_ZERO_ERROR;
    UBreakIterator* it = ubrk_open(UBRK_LINE, id, nullptr, 0, &status);
    if (U_FAILURE(status) && id[0]) {
      status = U_ZERO_ERROR;
      it = ubrk_open(UBRK_LINE, "", nullptr, 0, &status);
    }
    return U_SUCCESS(status) ? it : nullptr;
  }

  struct entry {
    std::u16string locale;
    UBreakIterator* iterator;
  };
  std::vector<entry> entries_;
};

std::atomic<bool> space_breaks_on{true};


bool is_letter(char16_t unit) { return (unit >= 'A' && unit <= 'Z') || (unit >= 'a' && unit <= 'z'); }

// U+0000 (the placeholder of an inline object) is a combining mark to the rules, which joins the
// unit before it (LB9) or stands as a letter (LB10): beside letters, digits and spaces it breaks
// as a letter does, and after a hyphen it is left to the iterator.
bool is_simple_unit(char16_t unit) {
  return unit == ' ' || unit == '-' || unit == 0 || (unit >= '0' && unit <= '9') || is_letter(unit);
}

}  // namespace

// Text of ASCII letters, digits, spaces, hyphen-minus and U+0000 alone breaks after each run of
// spaces, after a hyphen before a letter unless the hyphen starts the text or follows a space
// (LB20a), at its end (LB7, LB18, LB21, LB23, LB25, LB28 leave no other break), in every locale:
// the iterator's set-up costs more than a short text needs.
bool breaks_by_spaces(std::u16string_view text) {
  if (!space_breaks_on.load(std::memory_order_relaxed)) return false;
  char16_t before = u' ';
  for (char16_t unit : text) {
    if (!is_simple_unit(unit) || (unit == 0 && before == '-')) return false;
    before = unit;
  }
  return true;
}

break_condition space_break_condition(std::u16string_view text, uint32_t b) {
  return b > 0 && (b == text.size() || (text[b - 1] == ' ' && text[b] != ' ') ||
                   (text[b - 1] == '-' && is_letter(text[b]) && b >= 2 && text[b - 2] != ' '))
             ? can_break
             : may_not_break;
}

bool find_break_conditions(std::u16string_view text, const char16_t* locale, uint32_t first, uint32_t last,
                           std::vector<uint8_t>& conditions) {
  thread_local line_iterator_cache iterators;
  UBreakIterator* it = iterators.for_locale(locale);
  if (!it) return false;
  UErrorCode status = U_ZERO_ERROR;
  ubrk_setText(it, reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()), &status);
  if (U_FAILURE(status)) return false;
  conditions.assign(last - first + 1, may_not_break);
  for (int32_t b = first ? ubrk_following(it, int32_t(first) - 1) : ubrk_first(it);
       b != UBRK_DONE && uint32_t(b) <= last; b = ubrk_next(it)) {
    if (b == 0) continue;  // LB2
    int32_t rule = ubrk_getRuleStatus(it);
    conditions[uint32_t(b) - first] = rule >= UBRK_LINE_HARD && rule < UBRK_LINE_HARD_LIMIT ? must_break : can_break;
  }
  ubrk_setText(it, nullptr, 0, &status);  // the iterator must not keep pointing into the text
  return true;
}

bool is_white_space(char16_t unit) {
  if (unit < 0x80) return unit == ' ' || (unit >= '\t' && unit <= '\r');
  return u_hasBinaryProperty(unit, UCHAR_WHITE_SPACE);
}

void set_space_breaks(bool on) { space_breaks_on.store(on, std::memory_order_relaxed); }

}  // namespace winapi::text
