// The intrusive doubly linked list node: an unlinked node points at itself, so a list head
// is just a node and unlinking never needs to know which list holds the node.
#pragma once

namespace tool {

template <class T>
class l2elem {
public:
  l2elem() = default;
  l2elem(const l2elem&) : l2elem() {}
  l2elem& operator=(const l2elem&) { return *this; }

  bool is_linked() const { return next_ != this; }
  l2elem* next() const { return next_; }
  l2elem* prev() const { return prev_; }
  T* item() { return static_cast<T*>(this); }

  // Links this (unlinked) node directly after `at`.
  void link_after(l2elem* at) {
    next_ = at->next_;
    prev_ = at;
    at->next_->prev_ = this;
    at->next_ = this;
  }
  void unlink() {
    next_->prev_ = prev_;
    prev_->next_ = next_;
    next_ = prev_ = this;
  }

private:
  l2elem* next_ = this;
  l2elem* prev_ = this;
};

}  // namespace tool
