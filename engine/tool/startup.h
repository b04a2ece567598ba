// Start-up registrations: an explicit ordered table of process-wide objects built before the
// program's entry point and released at exit in the reverse order. (C++ initialises globals of
// different files in no fixed order, so the order lives in one table instead.)
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace tool::startup {

struct registration {
  const char* name;
  void (*build)();
  void (*release)();
};

// The registrations in their order.
const registration* registrations(size_t& count);

// Runs the builds of a table in order, and its releases in reverse order.
void build_all(const registration* table, size_t count);
void release_all(const registration* table, size_t count);

// Storage for one object that a registration builds and releases: no constructor or
// destructor runs outside the registration table.
template <class T>
class slot {
public:
  constexpr slot() = default;
  slot(const slot&) = delete;
  slot& operator=(const slot&) = delete;

  template <class... A>
  void build(A&&... args) {
    new (storage_) T(std::forward<A>(args)...);
    built_ = true;
  }
  void release() {
    if (built_) get().~T();
    built_ = false;
  }
  T& get() { return *std::launder(reinterpret_cast<T*>(storage_)); }
  bool is_built() const { return built_; }

private:
  alignas(T) unsigned char storage_[sizeof(T)] = {};
  bool built_ = false;
};

}  // namespace tool::startup
