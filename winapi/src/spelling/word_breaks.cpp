// Walking ICU word boundaries; the iterator is opened once and given each text in turn.
#include "spelling/word_breaks.h"

namespace winapi::spelling {

// Keeps one ICU iterator that start points at a text and next advances. If opening fails, breaks_
// stays null and both report false, so a walk simply finds no words.
word_breaks::word_breaks() {
  UErrorCode status = U_ZERO_ERROR;
  breaks_ = ubrk_open(UBRK_WORD, "", nullptr, 0, &status);
  if (U_FAILURE(status)) breaks_ = nullptr;
}

word_breaks::~word_breaks() {
  if (breaks_) ubrk_close(breaks_);
}

bool word_breaks::start(std::u16string_view text) {
  if (!breaks_) return false;
  UErrorCode status = U_ZERO_ERROR;
  ubrk_setText(breaks_, text.data(), int32_t(text.size()), &status);
  from_ = ubrk_first(breaks_);
  return U_SUCCESS(status);
}

bool word_breaks::next(uint32_t& start, uint32_t& length) {
  if (!breaks_) return false;
  for (int32_t to = ubrk_next(breaks_); to != UBRK_DONE; to = ubrk_next(breaks_)) {
    int32_t status = ubrk_getRuleStatus(breaks_);
    int32_t from = from_;
    // Moves on for skipped segments too. "Helo, wrld" has boundaries 0, 4, 5, 6 and 10, giving (0,
    // 4) and then (6, 4).
    from_ = to;
    if (status >= UBRK_WORD_LETTER && status < UBRK_WORD_LETTER_LIMIT) {
      start = uint32_t(from);
      length = uint32_t(to - from);
      return true;
    }
  }
  return false;
}

}  // namespace winapi::spelling
