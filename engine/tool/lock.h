// The critical section of the shared registries, pools and caches, and its scope guard.
#pragma once

#include <synchapi.h>

namespace tool {

// Wraps a Windows critical section, which the owning thread may enter again if it leaves as often;
// auto_lock pairs the two calls over a scope.
class mutex {
public:
  mutex() { InitializeCriticalSection(&cs_); }
  ~mutex() { destroy(); }
  mutex(const mutex&) = delete;
  mutex& operator=(const mutex&) = delete;

  void lock() { EnterCriticalSection(&cs_); }
  void unlock() { LeaveCriticalSection(&cs_); }
  bool try_lock() { return TryEnterCriticalSection(&cs_) != 0; }
  // Clearing live_ keeps the deletion to one: after an explicit call the destructor skips it.
  void destroy() {
    if (live_) DeleteCriticalSection(&cs_);
    live_ = false;
  }

private:
  CRITICAL_SECTION cs_;
  bool live_ = true;
};

class auto_lock {
public:
  explicit auto_lock(mutex& m) : m_(&m) { m_->lock(); }
  // With a null pointer nothing is locked or unlocked.
  explicit auto_lock(mutex* m) : m_(m) { if (m_) m_->lock(); }
  ~auto_lock() { if (m_) m_->unlock(); }
  auto_lock(const auto_lock&) = delete;
  auto_lock& operator=(const auto_lock&) = delete;

private:
  mutex* m_;
};

}  // namespace tool
