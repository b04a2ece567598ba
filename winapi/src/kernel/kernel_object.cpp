// The registry of live kernel objects and CloseHandle.
#include "kernel/kernel_object.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "base/last_error.h"
#include "synchapi.h"
#include "winerror.h"

namespace winapi {
namespace {

// Owns the kernel objects and maps each handle to its object under one lock. open_handle adds an
// entry, object_of looks one up and close_handle removes it, while CloseHandle wraps that for
// callers.
struct object_registry {
  std::mutex lock;
  std::unordered_map<HANDLE, std::unique_ptr<kernel_object>> objects;
};

object_registry& live_objects() {
  static object_registry* instance = new object_registry;  // outlives static destruction: handles may close late
  return *instance;
}

}  // namespace

// Kinds that can be waited on override this.
DWORD kernel_object::wait(DWORD) { return fail(ERROR_INVALID_HANDLE, WAIT_FAILED); }

HANDLE open_handle(kernel_object* object) {
  object_registry& r = live_objects();
  std::lock_guard<std::mutex> guard(r.lock);
  // The handle is the object's own address, used as a key and looked up before use.
  HANDLE handle = object;
  r.objects.emplace(handle, std::unique_ptr<kernel_object>(object));
  return handle;
}

// The registry keeps ownership, so the pointer is good only until the handle is closed.
kernel_object* object_of(HANDLE handle) {
  object_registry& r = live_objects();
  std::lock_guard<std::mutex> guard(r.lock);
  auto found = r.objects.find(handle);
  if (found == r.objects.end()) return fail(ERROR_INVALID_HANDLE, nullptr);
  return found->second.get();
}

bool close_handle(HANDLE handle) {
  // Declared outside the locked block so that the destructor runs after the lock is released and
  // may itself use the registry.
  std::unique_ptr<kernel_object> closing;
  {
    object_registry& r = live_objects();
    std::lock_guard<std::mutex> guard(r.lock);
    auto found = r.objects.find(handle);
    if (found == r.objects.end()) return fail(ERROR_INVALID_HANDLE, false);
    closing = std::move(found->second);
    r.objects.erase(found);
  }
  return true;
}

}  // namespace winapi

BOOL CloseHandle(HANDLE handle) { return winapi::close_handle(handle) ? TRUE : FALSE; }
