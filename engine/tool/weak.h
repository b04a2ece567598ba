// Weak pointers: an object hands out one shared proxy that outlives it and reads null
// once the object is gone. The weakable sub-object sits at a fixed offset in each class
// family; weak_handle<T> maps it back with a static cast, so the offset is the compiler's.
// Another thread may reach the object through the proxy only inside a hold (weak_handle::
// with_target), which the cut-off waits for; an object that other threads reach this way
// cuts itself off before it starts to die (in before_final_release).
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

#include "tool/memory.h"
#include "tool/resource.h"

namespace tool {

class weakable;

namespace weak {

// Proxies are about as many as the objects that lent one (every DOM element that is a
// parent): they come from the small-block allocator.
// One kind of proxy, without virtual functions: every copy and drop of a weak handle counts
// inline.
class proxy final : public memory::pooled_object {
public:
  explicit proxy(weakable* owner) : owner_(owner) {}
  int32_t release() {
    int32_t before = count_.fetch_sub(1);
    if (before == 1) delete this;
    return before - 1;
  }
  int32_t add_ref() { return count_.fetch_add(1) + 1; }

  weakable* owner() const { return owner_.load(std::memory_order_acquire); }
  // Waits for a hold in progress on another thread.
  void clear_owner() {
    hold();
    owner_.store(nullptr, std::memory_order_release);
    let_go();
  }
  // While held, the owner is not cut off: holds are short and never wait for the owner.
  void hold() {
    while (held_.test_and_set(std::memory_order_acquire)) yield_to_holder();
  }
  void let_go() { held_.clear(std::memory_order_release); }

private:
  // Out of line: the thread header costs every unit that includes this one a quarter of a second.
  static void yield_to_holder();

  std::atomic<weakable*> owner_;
  std::atomic<int32_t> count_{0};
  std::atomic_flag held_ = ATOMIC_FLAG_INIT;
};

}  // namespace weak

class weakable {
public:
  weakable() = default;
  weakable(const weakable&) {}
  weakable& operator=(const weakable&) { return *this; }
  ~weakable() { destroy(); }

  // The proxy of object, with one reference that belongs to the caller.
  static weak::proxy* get_proxy(weakable* object) {
    if (!object) return nullptr;
    if (!object->proxy_) {
      object->proxy_ = new weak::proxy(object);
      object->proxy_->add_ref();
    }
    object->proxy_->add_ref();
    return object->proxy_;
  }

  // Cuts every weak handle off: run by the owner's destructor (and again harmlessly here).
  void destroy() {
    if (weak::proxy* p = std::exchange(proxy_, nullptr)) {
      p->clear_owner();
      p->release();
    }
  }

private:
  weak::proxy* proxy_ = nullptr;
};

template <class T>
class weak_handle {
public:
  weak_handle() = default;
  weak_handle(T* target) : proxy_(weakable::get_proxy(static_cast<weakable*>(target))) {}
  weak_handle(const handle<T>& target) : weak_handle(target.ptr()) {}
  weak_handle(const weak_handle& o) : proxy_(o.proxy_) { if (proxy_) proxy_->add_ref(); }
  weak_handle(weak_handle&& o) noexcept : proxy_(std::exchange(o.proxy_, nullptr)) {}
  ~weak_handle() { reset(); }

  weak_handle& operator=(const weak_handle& o) {
    if (o.proxy_) o.proxy_->add_ref();
    reset();
    proxy_ = o.proxy_;
    return *this;
  }
  weak_handle& operator=(weak_handle&& o) noexcept {
    if (this != &o) {
      reset();
      proxy_ = std::exchange(o.proxy_, nullptr);
    }
    return *this;
  }
  weak_handle& operator=(T* target) { return *this = weak_handle(target); }

  void reset() {
    if (weak::proxy* p = std::exchange(proxy_, nullptr)) p->release();
  }

  // The owner, or null once it has been destroyed.
  T* ptr() const {
    weakable* w = proxy_ ? proxy_->owner() : nullptr;
    return w ? static_cast<T*>(w) : nullptr;
  }
  // A strong handle to the owner; only on the thread that owns it.
  handle<T> lock() const { return handle<T>(ptr()); }
  T* operator->() const { return ptr(); }
  explicit operator bool() const { return ptr() != nullptr; }

  // From any thread: calls f with the owner while the proxy holds it, so that it cannot be
  // cut off meanwhile; false, without calling f, once it is gone. f must be short and must
  // not wait for the owner's thread.
  template <class F>
  bool with_target(F&& f) const {
    if (!proxy_) return false;
    proxy_->hold();
    weakable* w = proxy_->owner();
    if (w) f(static_cast<T*>(w));
    proxy_->let_go();
    return w != nullptr;
  }
  const weak::proxy* get_proxy() const { return proxy_; }

private:
  weak::proxy* proxy_ = nullptr;
};

}  // namespace tool
