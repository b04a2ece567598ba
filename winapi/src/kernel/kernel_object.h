// The objects behind kernel HANDLEs. Every live object is registered, so a stale or made-up
// handle is refused with ERROR_INVALID_HANDLE instead of being dereferenced.
#pragma once

#include "windef.h"

namespace winapi {

class kernel_object {
 public:
  virtual ~kernel_object() = default;
  // WaitForSingleObject on the object; objects that cannot be waited on fail.
  virtual DWORD wait(DWORD milliseconds);
  // The open file descriptor behind the object, or -1.
  virtual int descriptor() const { return -1; }
};

// Registers the object and answers its handle; the registry owns it until CloseHandle.
HANDLE open_handle(kernel_object* object);
// The live object of the handle, or null (last error ERROR_INVALID_HANDLE).
kernel_object* object_of(HANDLE handle);
// Object of a given kind, or null with ERROR_INVALID_HANDLE.
template <class T>
T* object_of_kind(HANDLE handle) {
  T* object = dynamic_cast<T*>(object_of(handle));
  if (!object) object_of(nullptr);
  return object;
}
// Unregisters and destroys; false (ERROR_INVALID_HANDLE) for an unknown handle.
bool close_handle(HANDLE handle);

}  // namespace winapi
