// The targets of the formatter: a fixed buffer, which keeps what fits and counts everything,
// and a growing string.
#pragma once

#include <type_traits>

#include "tool/format/format.h"

namespace tool {

template <class C>
class buffer_sink final : public format_sink<C> {
public:
  buffer_sink(C* buffer, size_t size) : buffer_(buffer), size_(size) {}
  size_t put(const C* chars, size_t count) override;
  size_t fill(C c, size_t count) override;
  // Stores the terminating zero after the text, or on the last place when it was cut.
  void finish() override;

private:
  size_t room() const { return position_ < size_ ? size_ - position_ : 0; }

  C* buffer_;
  size_t size_;
  size_t position_ = 0;
};

template <class C>
class string_sink final : public format_sink<C> {
public:
  using string_type = string_t<C, std::conditional_t<sizeof(C) == 1, char16_t, char>>;

  size_t put(const C* chars, size_t count) override;
  size_t fill(C c, size_t count) override;
  string_type& text() { return text_; }

private:
  string_type text_;
};

extern template class buffer_sink<char>;
extern template class buffer_sink<char16_t>;
extern template class string_sink<char>;
extern template class string_sink<char16_t>;

}  // namespace tool
