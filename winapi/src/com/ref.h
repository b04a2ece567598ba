// An owning reference to a COM interface: released when replaced or destroyed.
#pragma once

#include <utility>

namespace com {

template <class T>
class ref {
 public:
  ref() = default;
  // Takes a new reference to p.
  explicit ref(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  ref(const ref& other) : ref(other.p_) {}
  ref(ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ref& operator=(ref other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~ref() {
    if (p_) p_->Release();
  }

  // Takes over a reference the caller owns.
  static ref adopt(T* p) {
    ref r;
    r.p_ = p;
    return r;
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // Releases the held object and gives the slot for an out parameter.
  T** out() {
    *this = ref();
    return &p_;
  }
  // Hands out a new reference for an out parameter.
  T* copy() const {
    if (p_) p_->AddRef();
    return p_;
  }

 private:
  T* p_ = nullptr;
};

}  // namespace com
