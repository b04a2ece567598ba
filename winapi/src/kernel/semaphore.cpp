// Process-local counting semaphores.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "base/last_error.h"
#include "kernel/kernel_object.h"
#include "synchapi.h"
#include "winerror.h"

namespace {

// Keeps a count guarded by a mutex, with a condition variable for threads that find it at zero.
// The creating call registers the object, and waits and releases reach it through its handle. The
// count stays between 0 and the maximum.
class semaphore : public winapi::kernel_object {
 public:
  semaphore(LONG initial, LONG maximum) : count_(initial), maximum_(maximum) {}

  DWORD wait(DWORD milliseconds) override {
    std::unique_lock<std::mutex> guard(lock_);
    // Checked again after each wakeup, so a spurious one, or a count another thread took first,
    // does not end the wait. A timeout of 0 just tests the count.
    auto available = [this] { return count_ > 0; };
    if (milliseconds == INFINITE) {
      signalled_.wait(guard, available);
    } else if (!signalled_.wait_for(guard, std::chrono::milliseconds(milliseconds), available)) {
      return WAIT_TIMEOUT;
    }
    // Still under the lock, so two waiters cannot take the same unit.
    --count_;
    return WAIT_OBJECT_0;
  }

  bool release(LONG count, LONG* previous) {
    std::lock_guard<std::mutex> guard(lock_);
    // Subtracting avoids the overflow that count_ + count could have. With a maximum of 5 and a
    // count of 3, releasing 2 works and releasing 3 changes nothing.
    if (count <= 0 || count > maximum_ - count_) return winapi::fail(ERROR_TOO_MANY_POSTS, false);
    if (previous) *previous = count_;
    count_ += count;
    // One release may free several waiters; those left without a unit sleep again.
    signalled_.notify_all();
    return true;
  }

 private:
  std::mutex lock_;
  std::condition_variable signalled_;
  LONG count_;
  const LONG maximum_;
};

}  // namespace

HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES, LONG initial_count, LONG maximum_count,
                        LPCWSTR name) {
  if (name) return winapi::fail(ERROR_NOT_SUPPORTED, HANDLE(nullptr));
  if (maximum_count <= 0 || initial_count < 0 || initial_count > maximum_count)
    return winapi::fail(ERROR_INVALID_PARAMETER, HANDLE(nullptr));
  return winapi::open_handle(new semaphore(initial_count, maximum_count));
}

BOOL ReleaseSemaphore(HANDLE handle, LONG release_count, LONG* previous_count) {
  semaphore* s = winapi::object_of_kind<semaphore>(handle);
  if (!s) return FALSE;
  // Checked first so that a bad count reports ERROR_INVALID_PARAMETER, not ERROR_TOO_MANY_POSTS.
  if (release_count <= 0) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  return s->release(release_count, previous_count) ? TRUE : FALSE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  winapi::kernel_object* object = winapi::object_of(handle);
  return object ? object->wait(milliseconds) : WAIT_FAILED;
}
