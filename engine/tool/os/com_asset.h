// The holder of one COM interface reference: released when replaced and at destruction, so
// that every COM object the engine keeps has exactly one owner.
#pragma once

#include <unknwn.h>
#include <winerror.h>

#include <utility>

namespace com {

template <class T>
class asset {
public:
  asset() = default;
  asset(std::nullptr_t) {}
  // Takes over a reference the caller already owns.
  static asset adopt(T* p) {
    asset a;
    a.p_ = p;
    return a;
  }
  asset(const asset& o) : p_(o.p_) {
    if (p_) p_->AddRef();
  }
  asset(asset&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ~asset() { release(); }
  asset& operator=(const asset& o) {
    asset copy(o);
    std::swap(p_, copy.p_);
    return *this;
  }
  asset& operator=(asset&& o) noexcept {
    if (this != &o) {
      release();
      p_ = std::exchange(o.p_, nullptr);
    }
    return *this;
  }

  void release() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  // The address a creating call writes a new reference into; what was held is released.
  T** target() {
    release();
    return &p_;
  }
  void** target_void() { return reinterpret_cast<void**>(target()); }
  T* detach() { return std::exchange(p_, nullptr); }

  T* ptr() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

  // Asks the held object for another of its interfaces.
  template <class U>
  HRESULT query(REFIID id, asset<U>& out) const {
    if (!p_) return E_POINTER;
    return p_->QueryInterface(id, out.target_void());
  }

private:
  T* p_ = nullptr;
};

}  // namespace com
