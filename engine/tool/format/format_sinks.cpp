// The formatter's sinks and the front ends that format into them.
#include "tool/format/format_sinks.h"

#include <algorithm>
#include <cstring>

namespace tool {

template <class C>
size_t buffer_sink<C>::put(const C* chars, size_t count) {
  // Only the part that fits is copied, but position_ advances by the whole count, so it can pass
  // size_; room() then answers 0 and later pieces are counted without being stored.
  size_t n = std::min(count, room());
  if (n) std::memcpy(buffer_ + position_, chars, n * sizeof(C));
  position_ += count;
  return count;
}

template <class C>
size_t buffer_sink<C>::fill(C c, size_t count) {
  size_t n = std::min(count, room());
  if (n) std::fill_n(buffer_ + position_, n, c);
  position_ += count;
  return count;
}

template <class C>
void buffer_sink<C>::finish() {
  // With size 4 and the text "hello", position_ is 5, so the zero goes to index 3 and leaves
  // "hel". The size test keeps size_ - 1 from wrapping for an empty buffer.
  if (size_ > 0) buffer_[std::min(position_, size_ - 1)] = 0;
}

template <class C>
size_t string_sink<C>::put(const C* chars, size_t count) {
  text_.append(slice<C>(chars, count));
  return count;
}

template <class C>
size_t string_sink<C>::fill(C c, size_t count) {
  if (count == 0) return 0;
  size_t old = text_.length();
  // The text must be lengthened before head() is taken, so that the pointer belongs to the resized
  // storage.
  text_.set_length(old + count, true);
  std::fill_n(text_.head() + old, count, c);
  return count;
}

// The member bodies are visible only here, so a sink of another character type needs its own line
// here.
template class buffer_sink<char>;
template class buffer_sink<char16_t>;
template class string_sink<char>;
template class string_sink<char16_t>;

namespace {

template <class C>
typename string_sink<C>::string_type format_into_string(const C* format, va_list arguments) {
  string_sink<C> sink;
  format_engine(sink, format, arguments);
  // text() returns a reference, so without the move the string would be copied out of the dying
  // sink.
  return std::move(sink.text());
}

}  // namespace

string vformat(const char* format, va_list arguments) { return format_into_string(format, arguments); }
ustring vformat(const char16_t* format, va_list arguments) { return format_into_string(format, arguments); }

string format(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  string s = vformat(format, arguments);
  va_end(arguments);
  return s;
}

ustring format(const char16_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  ustring s = vformat(format, arguments);
  va_end(arguments);
  return s;
}

size_t format_narrow_1023(char (&buffer)[1023], const char* format, va_list arguments) {
  // The parameter is a reference to an array, so sizeof gives 1023 and not a pointer's size.
  buffer_sink<char> sink(buffer, sizeof buffer);
  return format_engine(sink, format, arguments);
}

size_t format_wide_into(char16_t* buffer, size_t capacity, const char16_t* format, ...) {
  buffer_sink<char16_t> sink(buffer, capacity);
  va_list arguments;
  va_start(arguments, format);
  size_t n = format_engine(sink, format, arguments);
  va_end(arguments);
  return n;
}

}  // namespace tool
