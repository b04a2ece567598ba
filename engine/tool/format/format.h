// Formatted output: the engine's own printf-style formatter, independent of the C library so
// that the text is the same in every locale, writing narrow or wide text to a sink.
//
// Conversions: d i (signed), u x X o (unsigned), p, c, C, s, S, e E f g G (fixed notation),
// n, %; flags "-", "+", " ", "0", "#"; width and precision as digits or "*"; length modifiers
// "h" (short), "l" (long), "ll" (long long), "L" (ignored). "s" takes text of the format's own
// width, "S" of the other width (converted through the system ANSI code page). "w" writes
// nothing and skips the next format character; an unknown conversion writes nothing and takes
// no argument.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "tool/text/string.h"

namespace tool {

// Where the produced characters go. Each operation answers how many characters count towards
// the formatter's result.
template <class C>
class format_sink {
public:
  virtual size_t put(const C* chars, size_t count) = 0;
  virtual size_t fill(C c, size_t count) = 0;
  // Called once at the end: a buffer stores its terminating zero.
  virtual void finish() {}

protected:
  ~format_sink() = default;
};

// Writes the formatted text to the sink and returns the count of characters produced (for a
// fixed buffer this may exceed its size).
size_t format_engine(format_sink<char>& sink, const char* format, va_list arguments);
size_t format_engine(format_sink<char16_t>& sink, const char16_t* format, va_list arguments);

// A new string of the formatted text.
string format(const char* format, ...);
ustring format(const char16_t* format, ...);
string vformat(const char* format, va_list arguments);
ustring vformat(const char16_t* format, va_list arguments);

// Fixed buffers, always zero-terminated: the result is the full length of the text, which was
// cut when it is not below the buffer's size.
size_t format_narrow_1023(char (&buffer)[1023], const char* format, va_list arguments);
size_t format_wide_into(char16_t* buffer, size_t capacity, const char16_t* format, ...);

}  // namespace tool
