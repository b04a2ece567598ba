// Narrow and wide strings: one pointer to a shared, counted character block
// {count, capacity, length, characters, zero}. Copies share the block; a write first makes
// the block unique. The empty string of each kind is a shared block that is never freed.
#pragma once

#include <atomic>
#include <cstdint>

#include "tool/text/slice.h"

namespace tool {

template <class C>
struct string_block {
  std::atomic<int32_t> count;
  int64_t capacity;
  int64_t length;
  C chars[1];  // length characters and a terminating zero

  // The empty string of this kind: never freed, every release compares against it first.
  static string_block* empty() { return &shared_empty; }
  static string_block shared_empty;
  static string_block* allocate(size_t capacity);
  static size_t bytes_for(size_t capacity) { return offsetof(string_block, chars) + (capacity + 1) * sizeof(C); }
  void free(bool wipe);
};

template <class C>
constinit string_block<C> string_block<C>::shared_empty{{1}, 0, 0, {0}};

// C: the character type; OC: the character type of the other kind.
template <class C, class OC>
class string_t {
public:
  using char_type = C;

  string_t() : block_(string_block<C>::empty()) {}
  string_t(const C* text) : string_t(slice<C>(text)) {}
  string_t(slice<C> s);
  string_t(const C* p, size_t count) : string_t(slice<C>(p, count)) {}
  string_t(const string_t& o) : block_(o.share()) {}
  string_t(string_t&& o) noexcept : block_(o.block_) { o.block_ = string_block<C>::empty(); }
  ~string_t() { destroy(); }
  // Nothing points into a string, so arrays move strings by copying their bytes.
  static constexpr bool moves_by_bytes = true;

  static string_t construct_fill(C c, size_t count);
  // Wide only: lenient UTF-8 decoding, one leading U+FEFF dropped (string_convert.cpp).
  static string_t construct_utf8(bytes utf8);
  // Narrow only: the wide text in the system ANSI code page (string_convert.cpp).
  static string_t construct_from_wide(slice<OC> wide);

  string_t& operator=(const string_t& o);
  string_t& operator=(string_t&& o) noexcept;
  string_t& operator=(slice<C> s) { assign(s); return *this; }
  string_t& operator=(const C* text) { assign(slice<C>(text)); return *this; }

  // Reading.
  slice<C> to_slice() const { return slice<C>(block_->chars, size_t(block_->length)); }
  operator slice<C>() const { return to_slice(); }
  const C* c_str() const { return block_->chars; }
  size_t length() const { return size_t(block_->length); }
  size_t size() const { return length(); }
  size_t capacity() const { return size_t(block_->capacity); }
  bool is_empty() const { return block_ == string_block<C>::empty(); }
  explicit operator bool() const { return !is_empty(); }
  C operator[](size_t i) const { return block_->chars[i]; }
  const C* begin() const { return block_->chars; }
  const C* end() const { return block_->chars + block_->length; }
  // Writable characters (makes the block unique first).
  C* head() { make_unique(); return block_->chars; }
  tslice<C> target() { make_unique(); return tslice<C>(block_->chars, size_t(block_->length)); }

  // Changing.
  bool set_length(size_t n, bool keep = true);
  bool make_unique();
  void assign(slice<C> s);
  // Shares the source's text unless it is empty, so that a value not given keeps the old one.
  static void assign_if_nonempty(string_t& target, const string_t& source) {
    if (source.length()) target = source;
  }
  void append(slice<C> s);
  void append(C c) {
    // the shared empty block has capacity 0, so it never takes this path
    int64_t n = block_->length;
    if (n < block_->capacity && block_->count.load(std::memory_order_relaxed) == 1) {
      block_->chars[n] = c;
      block_->chars[n + 1] = 0;
      block_->length = n + 1;
      return;
    }
    append(slice<C>(&c, 1));
  }
  void append(const C* text) { append(slice<C>(text)); }
  void append(const string_t& s) { append(s.to_slice()); }
  string_t& operator+=(slice<C> s) { append(s); return *this; }
  string_t& operator+=(C c) { append(c); return *this; }
  string_t plus_slice(slice<C> s) const;
  size_t replace_char(C from, C to);
  void clear() { destroy(); block_ = string_block<C>::empty(); }
  // Release for secret text: the last holder zeroes the characters before freeing.
  void clear_secure() { destroy(true); block_ = string_block<C>::empty(); }

  bool operator==(const string_t& o) const { return block_ == o.block_ || to_slice() == o.to_slice(); }
  bool operator==(slice<C> s) const { return to_slice() == s; }
  bool operator==(const C* text) const { return to_slice() == slice<C>(text); }

  // For value payloads: the block behind the string, shared or adopted with its count.
  string_block<C>* share() const { block_->count.fetch_add(1); return block_; }
  static string_t adopt(string_block<C>* b) { string_t s; s.block_ = b; return s; }
  // Hands the block over with this string's count, leaving the string empty.
  string_block<C>* detach() {
    string_block<C>* b = block_;
    block_ = string_block<C>::empty();
    return b;
  }
  string_block<C>* block() const { return block_; }
  int32_t ref_count() const { return block_->count.load(); }

private:
  void destroy(bool wipe = false);
  string_block<C>* block_;
};

template <class C, class OC>
inline string_t<C, OC> operator+(const string_t<C, OC>& a, slice<C> b) { return a.plus_slice(b); }

using string = string_t<char, char16_t>;
using ustring = string_t<char16_t, char>;

template <>
ustring ustring::construct_utf8(bytes utf8);
template <>
string string::construct_from_wide(wchars wide);

extern template struct string_block<char>;
extern template struct string_block<char16_t>;
extern template class string_t<char, char16_t>;
extern template class string_t<char16_t, char>;

}  // namespace tool
