// The foundation's quicksort over an array of handles (or any movable items) with a comparison
// callback: a median-of-three pivot, ranges below ten items finished by insertion, and the
// smaller side sorted first by recursion so that the stack stays logarithmic. Not stable: give
// equal items a tie-breaker in the comparison where their order matters.
#pragma once

#include <cstddef>
#include <utility>

#include "tool/text/slice.h"

namespace tool {

namespace sort_detail {

constexpr size_t insertion_limit = 10;

template <class T, class Less>
void insertion_sort(T* first, T* last, Less& less) {
  for (T* i = first + 1; i < last; ++i) {
    if (!less(*i, *(i - 1))) continue;
    T item = std::move(*i);
    T* j = i;
    for (; j > first && less(item, *(j - 1)); --j) *j = std::move(*(j - 1));
    *j = std::move(item);
  }
}

// Orders first, middle and last - 1 so that the median sits in the middle.
template <class T, class Less>
T* median_of_three(T* first, T* last, Less& less) {
  T* mid = first + (last - first) / 2;
  T* back = last - 1;
  if (less(*mid, *first)) std::swap(*mid, *first);
  if (less(*back, *mid)) {
    std::swap(*back, *mid);
    if (less(*mid, *first)) std::swap(*mid, *first);
  }
  return mid;
}

template <class T, class Less>
void quicksort(T* first, T* last, Less& less) {
  while (size_t(last - first) >= insertion_limit) {
    T* mid = median_of_three(first, last, less);
    // The pivot waits just before the last item (which is not below it) while the rest is split.
    std::swap(*mid, *(last - 2));
    T& pivot = *(last - 2);
    T* i = first;
    T* j = last - 2;
    for (;;) {
      while (less(*++i, pivot)) {}
      while (less(pivot, *--j)) {}
      if (i >= j) break;
      std::swap(*i, *j);
    }
    std::swap(*i, *(last - 2));
    if (i - first < last - (i + 1)) {
      quicksort(first, i, less);
      first = i + 1;
    } else {
      quicksort(i + 1, last, less);
      last = i;
    }
  }
  if (last - first > 1) insertion_sort(first, last, less);
}

}  // namespace sort_detail

// Sorts the items so that less(b, a) holds for no a before b.
template <class T, class Less>
void sort_handles(tslice<T> items, Less less) {
  if (items.length > 1) sort_detail::quicksort(items.start, items.start + items.length, less);
}

}  // namespace tool
