// The words of a text as the spell checker sees them: ICU's word boundaries, keeping the
// segments made of letters (numbers, punctuation, spaces and ideographs are not checked).
#pragma once

#include <cstdint>
#include <string_view>

#include <unicode/ubrk.h>

namespace winapi::spelling {

class word_breaks {
 public:
  word_breaks();
  ~word_breaks();
  word_breaks(const word_breaks&) = delete;
  word_breaks& operator=(const word_breaks&) = delete;

  // The text must outlive the walk; false when ICU has no word rules.
  bool start(std::u16string_view text);
  // The next word of letters; false after the last.
  bool next(uint32_t& start, uint32_t& length);

 private:
  UBreakIterator* breaks_ = nullptr;
  int32_t from_ = 0;
};

}  // namespace winapi::spelling
