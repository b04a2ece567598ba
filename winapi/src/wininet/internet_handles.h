// The WinINet handle table: HINTERNET values name objects shared by the calls that use them,
// so that a close from another thread ends a blocked call while its object stays valid until
// that call has returned. Values are never reused.
#pragma once

#include <atomic>
#include <memory>

#include "base/last_error.h"
#include "wininet.h"

namespace winapi::wininet {

class internet_object {
public:
  enum kind_code { session_kind, connection_kind, request_kind };

  explicit internet_object(kind_code kind) : kind(kind) {}
  virtual ~internet_object() = default;
  internet_object(const internet_object&) = delete;
  internet_object& operator=(const internet_object&) = delete;

  bool is_closed() const { return closed_.load(std::memory_order_acquire); }
  // Marks the object closed and ends whatever call waits on it; from any thread.
  void close() {
    closed_.store(true, std::memory_order_release);
    on_closed();
  }

  const kind_code kind;
  // Options a child copies from its parent when it is made.
  std::atomic<DWORD> connect_timeout_ms{60000};
  std::atomic<bool> http_decoding{false};

protected:
  virtual void on_closed() {}

private:
  std::atomic<bool> closed_{false};
};

// A new handle for the object, a child of parent (null for an internet handle).
HINTERNET add_handle(std::shared_ptr<internet_object> object, HINTERNET parent);
// The object of a handle; null with ERROR_INVALID_HANDLE when it is not open.
std::shared_ptr<internet_object> find_handle(HINTERNET handle);
// The object when it is of the kind; null with ERROR_INVALID_HANDLE or
// ERROR_INTERNET_INCORRECT_HANDLE_TYPE.
template <class T>
std::shared_ptr<T> find_handle_of(HINTERNET handle) {
  std::shared_ptr<internet_object> object = find_handle(handle);
  if (!object) return nullptr;
  if (object->kind != T::object_kind) return fail(ERROR_INTERNET_INCORRECT_HANDLE_TYPE, std::shared_ptr<T>());
  return std::static_pointer_cast<T>(object);
}
// Removes the handle and its descendants and closes their objects; false when it is not open.
bool close_handle(HINTERNET handle);

}  // namespace winapi::wininet
