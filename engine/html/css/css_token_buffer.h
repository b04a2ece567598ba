// The scanner's token text: wide characters made from the UTF-8 text as tokens are read, in one
// buffer reused from token to token. It always keeps room for a zero past the text, and runs of
// ASCII go in at once, so that the common name costs one widening copy.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>

#include "tool/text/slice.h"

namespace html {

class css_token_buffer {
public:
  size_t length() const { return length_; }
  char16_t operator[](size_t i) const { return chars_[i]; }
  void clear() { length_ = 0; }
  void push(char16_t c) {
    if (length_ + 2 > capacity_) grow(1);
    chars_[length_++] = c;
  }
  void append(const char16_t* p, size_t n) {
    if (length_ + n + 1 > capacity_) grow(n);
    std::memcpy(chars_.get() + length_, p, n * sizeof(char16_t));
    length_ += n;
  }
  // ASCII bytes, each widened.
  void append_ascii(const char* from, size_t n) {
    if (length_ + n + 1 > capacity_) grow(n);
    char16_t* to = chars_.get() + length_;
    for (size_t i = 0; i < n; ++i) to[i] = char16_t(uint8_t(from[i]));
    length_ += n;
  }
  // Room for n more characters and the zero, to be written in place and then counted by
  // extend().
  char16_t* room_for(size_t n) {
    if (length_ + n + 1 > capacity_) grow(n);
    return chars_.get() + length_;
  }
  void extend(size_t n) { length_ += n; }
  void remove_front(size_t n) {
    std::memmove(chars_.get(), chars_.get() + n, (length_ - n) * sizeof(char16_t));
    length_ -= n;
  }
  // The text, zero-terminated past its length; empty: (null, 0).
  tool::wchars text() {
    if (!length_) return {};
    chars_[length_] = 0;
    return tool::wchars(chars_.get(), length_);
  }

private:
  // Room for n more characters and the zero.
  void grow(size_t n) {
    size_t wanted = length_ + n + 1;
    size_t capacity = capacity_ ? capacity_ * 2 : 64;
    while (capacity < wanted) capacity *= 2;
    std::unique_ptr<char16_t[]> chars(new char16_t[capacity]);
    if (length_) std::memcpy(chars.get(), chars_.get(), length_ * sizeof(char16_t));
    chars_ = std::move(chars);
    capacity_ = capacity;
  }

  std::unique_ptr<char16_t[]> chars_;
  size_t length_ = 0;
  size_t capacity_ = 0;
};

}  // namespace html
