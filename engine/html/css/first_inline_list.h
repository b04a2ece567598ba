// A list whose first item lives inside its owner: for the many small lists where nearly every
// one holds none or one item (the attribute tests of a compound selector, most of which test
// one class), so that only the rare longer list takes a block of its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tool/containers/array.h"

namespace html {

template <class T>
class first_inline_list {
public:
  class iterator {
  public:
    iterator(const first_inline_list* list, size_t i) : list_(list), i_(i) {}
    const T& operator*() const { return (*list_)[i_]; }
    const T* operator->() const { return &(*list_)[i_]; }
    iterator& operator++() { return ++i_, *this; }
    bool operator!=(const iterator& o) const { return i_ != o.i_; }
    bool operator==(const iterator& o) const { return i_ == o.i_; }

  private:
    const first_inline_list* list_;
    size_t i_;
  };

  size_t length() const { return count_; }
  bool is_empty() const { return count_ == 0; }
  const T& operator[](size_t i) const { return i == 0 ? first_ : rest_[i - 1]; }
  iterator begin() const { return iterator(this, 0); }
  iterator end() const { return iterator(this, count_); }
  // Appends the item and answers its index.
  size_t push(const T& item) {
    if (count_ == 0) first_ = item;
    else rest_.push(item);
    return count_++;
  }

private:
  T first_{};
  tool::array<T> rest_;
  uint32_t count_ = 0;
};

}  // namespace html
