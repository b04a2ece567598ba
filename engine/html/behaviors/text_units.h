// UTF-16 units of editor text: surrogate pairs count as one character, and no cut or caret
// falls between the two units of a pair.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "tool/containers/array.h"
#include "tool/text/slice.h"
#include "tool/unicode/utf16.h"

namespace html::behavior {

using tool::is_high_surrogate;
using tool::is_low_surrogate;

// The index moved back off the second unit of a pair.
inline size_t code_point_floor(tool::wchars text, size_t i) {
  if (i >= text.length) return text.length;
  return i > 0 && is_low_surrogate(text[i]) && is_high_surrogate(text[i - 1]) ? i - 1 : i;
}

// The index moved forward off the second unit of a pair (at most the length).
inline size_t code_point_ceil(tool::wchars text, size_t i) {
  if (i >= text.length) return text.length;
  return i > 0 && is_low_surrogate(text[i]) && is_high_surrogate(text[i - 1]) ? i + 1 : i;
}

inline int count_code_points(tool::wchars text) {
  int n = 0;
  for (size_t i = 0; i < text.length; ++i, ++n)
    if (is_high_surrogate(text[i]) && i + 1 < text.length && is_low_surrogate(text[i + 1])) ++i;
  return n;
}

// Replaces the items [start, end) of the array by count copies from items (zeros when items is
// null), moving the tail once. The items must not lie inside the array.
template <class T>
void splice_items(tool::array<T>& a, size_t start, size_t end, const T* items, size_t count) {
  size_t n = a.length();
  end = std::min(end, n);
  start = std::min(start, end);
  size_t grown = n - (end - start) + count;
  if (grown == n && count == 0) return;
  if (grown > n) a.resize(grown);
  T* d = a.data();
  if (n > end && count != end - start) std::memmove(d + start + count, d + end, (n - end) * sizeof(T));
  if (count && items) std::memcpy(d + start, items, count * sizeof(T));
  else if (count) std::memset(static_cast<void*>(d + start), 0, count * sizeof(T));
  if (grown < n) a.resize(grown);
}

}  // namespace html::behavior
