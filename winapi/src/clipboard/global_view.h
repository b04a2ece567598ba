// A global memory block locked for reading or writing for the lifetime of the view.
#pragma once

#include <cstddef>
#include <cstdint>

#include "winbase.h"

namespace winapi::clipboard {

class global_view {
 public:
  explicit global_view(HANDLE block)
      : block_(block), bytes_(static_cast<uint8_t*>(GlobalLock(block))), size_(bytes_ ? GlobalSize(block) : 0) {}
  ~global_view() {
    if (bytes_) GlobalUnlock(block_);
  }
  global_view(const global_view&) = delete;
  global_view& operator=(const global_view&) = delete;

  uint8_t* bytes() const { return bytes_; }
  size_t size() const { return size_; }

 private:
  HANDLE block_;
  uint8_t* bytes_;
  size_t size_;
};

// A new moveable block holding the bytes; null when memory runs out.
HGLOBAL global_copy(const void* bytes, size_t size);

}  // namespace winapi::clipboard
