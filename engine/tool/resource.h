// Intrusive reference counting: the base of nearly every engine object, its type identity,
// and the strong pointer that holds it.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "tool/text/slice.h"

namespace tool {

class value;

class resource {
public:
  resource() = default;
  // A copy is a new object: it starts unowned whatever the source's count.
  resource(const resource&) : count_(0) {}
  resource& operator=(const resource&) { return *this; }
  // The destructor chain; deleting through it is the object's destroy-and-delete.
  virtual ~resource() = default;

  // Returns the count after the decrement; the 1 -> 0 step runs final_release. Defined here so
  // that a class whose counting is final counts inline.
  virtual int32_t release() {
    int32_t before = count_.fetch_sub(1);
    if (before == 1) final_release();
    return before - 1;
  }
  virtual int32_t add_ref() { return count_.fetch_add(1) + 1; }
  virtual void before_final_release() {}
  virtual void final_release();
  virtual void dispose() {}

  virtual const void* get_type_id() const { return nullptr; }
  virtual bool is_of_type(const void* id) const { return id == nullptr; }
  virtual bool is_type_named(chars name) const;
  virtual chars get_type_name() const;
  virtual bool query_by_type_name(chars name, void** out);
  virtual bool query_named_asset(const value& name, void** out);
  virtual bool reserved_query() { return false; }

  int32_t get_ref_count() const { return count_.load(); }
  // Adds a reference unless the count has reached 0 (the object is dying): how a thread that
  // reaches an object through a weak handle keeps it.
  bool try_add_ref() {
    int32_t n = count_.load();
    while (n > 0)
      if (count_.compare_exchange_weak(n, n + 1)) return true;
    return false;
  }

private:
  std::atomic<int32_t> count_{0};
};

// Gives each class family T an identity of its own.
template <class T>
class resource_x : public resource {
public:
  static const void* type_id() {
    static const char id = 0;
    return &id;
  }
  const void* get_type_id() const override { return type_id(); }
  bool is_of_type(const void* id) const override { return id == type_id(); }
  chars get_type_name() const override { return chars("[native x-object]"); }
};

// The strong pointer: counts its target once.
template <class T>
class handle {
public:
  // A handle is its pointer: arrays move handles by copying their bytes.
  static constexpr bool moves_by_bytes = true;

  handle() = default;
  handle(std::nullptr_t) {}
  handle(T* p) : p_(p) { if (p_) p_->add_ref(); }
  handle(const handle& o) : handle(o.p_) {}
  handle(handle&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  handle(const handle<U>& o) : handle(o.ptr()) {}
  ~handle() { reset(); }

  handle& operator=(const handle& o) { return *this = o.p_; }
  handle& operator=(handle&& o) noexcept {
    if (this != &o) {
      reset();
      p_ = std::exchange(o.p_, nullptr);
    }
    return *this;
  }
  handle& operator=(T* p) {
    if (p != p_) {
      if (p) p->add_ref();
      T* old = std::exchange(p_, p);
      if (old) old->release();
    }
    return *this;
  }

  void reset() {
    if (T* old = std::exchange(p_, nullptr)) old->release();
  }
  // Hands the counted pointer to the caller, who now owns that reference.
  T* detach() { return std::exchange(p_, nullptr); }
  // Takes over a reference the caller already holds.
  static handle adopt(T* p) {
    handle h;
    h.p_ = p;
    return h;
  }

  T* ptr() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  bool is_null() const { return p_ == nullptr; }
  bool operator==(const handle& o) const { return p_ == o.p_; }
  bool operator==(const T* p) const { return p_ == p; }

private:
  T* p_ = nullptr;
};

}  // namespace tool
