// The non-owning view {pointer, length} that text and array operations take and return,
// and its writable twin used as a copy target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace tool {

template <class T>
struct slice {
  const T* start = nullptr;
  size_t length = 0;

  constexpr slice() = default;
  constexpr slice(const T* p, size_t n) : start(p), length(n) {}
  static constexpr slice range(const T* first, const T* end) { return slice(first, size_t(end - first)); }
  // Zero-terminated text.
  template <class U = T>
    requires(std::is_same_v<U, char> || std::is_same_v<U, char16_t> || std::is_same_v<U, char32_t>)
  constexpr slice(const U* text) : start(text), length(text ? std::char_traits<U>::length(text) : 0) {}
  template <class U = T>
    requires(std::is_same_v<U, char> || std::is_same_v<U, char16_t>)
  constexpr slice(std::basic_string_view<U> sv) : start(sv.data()), length(sv.size()) {}

  constexpr size_t size() const { return length; }
  constexpr bool empty() const { return length == 0; }
  constexpr const T* begin() const { return start; }
  constexpr const T* end() const { return start + length; }
  constexpr const T& operator[](size_t i) const { return start[i]; }
  constexpr const T& first() const { return start[0]; }
  constexpr const T& last() const { return start[length - 1]; }
  explicit constexpr operator bool() const { return length != 0; }

  // Clipped sub-slices.
  constexpr slice sub(size_t from) const { return from >= length ? slice(end(), 0) : slice(start + from, length - from); }
  constexpr slice sub(size_t from, size_t count) const {
    slice s = sub(from);
    if (count < s.length) s.length = count;
    return s;
  }
  constexpr slice head(size_t count) const { return sub(0, count); }
  void prune(size_t count) {
    if (count > length) count = length;
    start += count;
    length -= count;
  }

  // Position of the first element equal to c, or -1. Bytes are looked for with the C library's
  // vectorised search: parsers call this over whole texts.
  int64_t index_of(const T& c) const {
    if constexpr (sizeof(T) == 1 && std::is_integral_v<T>) {
      const void* found = length ? std::memchr(start, static_cast<unsigned char>(c), length) : nullptr;
      return found ? static_cast<const T*>(found) - start : -1;
    }
    for (size_t i = 0; i < length; ++i)
      if (start[i] == c) return int64_t(i);
    return -1;
  }
  // Position of the first occurrence of needle by plain comparison; -1 when the needle is
  // empty, longer than the slice or absent.
  int64_t index_of(slice needle) const {
    if (needle.length == 0 || needle.length > length) return -1;
    for (size_t i = 0; i + needle.length <= length; ++i)
      if (start[i] == needle.start[0] && equal_items(start + i, needle.start, needle.length)) return int64_t(i);
    return -1;
  }
  int64_t last_index_of(const T& c) const {
    for (size_t i = length; i-- > 0;)
      if (start[i] == c) return int64_t(i);
    return -1;
  }
  bool starts_with(slice s) const { return s.length <= length && equal_items(start, s.start, s.length); }
  bool ends_with(slice s) const { return s.length <= length && equal_items(end() - s.length, s.start, s.length); }
  bool contains(const T& c) const { return index_of(c) >= 0; }
  // What follows the last c; empty when c does not occur.
  slice after_last(const T& c) const {
    int64_t i = last_index_of(c);
    return i < 0 ? slice() : sub(size_t(i) + 1);
  }

  bool operator==(slice o) const { return length == o.length && (start == o.start || equal_items(start, o.start, length)); }

private:
  static bool equal_items(const T* a, const T* b, size_t n) {
    if constexpr (std::is_trivially_copyable_v<T> && std::has_unique_object_representations_v<T>)
      return n == 0 || std::memcmp(a, b, n * sizeof(T)) == 0;
    else {
      for (size_t i = 0; i < n; ++i)
        if (!(a[i] == b[i])) return false;
      return true;
    }
  }
};

// A writable span, the target of copies.
template <class T>
struct tslice {
  T* start = nullptr;
  size_t length = 0;

  constexpr tslice() = default;
  constexpr tslice(T* p, size_t n) : start(p), length(n) {}
  constexpr operator slice<T>() const { return slice<T>(start, length); }
  constexpr T& operator[](size_t i) const { return start[i]; }
  constexpr T* begin() const { return start; }
  constexpr T* end() const { return start + length; }
  constexpr size_t size() const { return length; }

  // Copies min(length, source length) items (overlap-safe) and returns the rest of the target.
  tslice copy_from(slice<T> source) const {
    size_t n = source.length < length ? source.length : length;
    if (n) {
      if constexpr (std::is_trivially_copyable_v<T>)
        std::memmove(start, source.start, n * sizeof(T));
      else if (start <= source.start)
        for (size_t i = 0; i < n; ++i) start[i] = source.start[i];
      else
        for (size_t i = n; i-- > 0;) start[i] = source.start[i];
    }
    return tslice(start + n, length - n);
  }
};

using chars = slice<char>;
using wchars = slice<char16_t>;
using bytes = slice<uint8_t>;

}  // namespace tool
