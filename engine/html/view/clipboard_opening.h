// The system clipboard held open for the lifetime of the object, without an owner window.
#pragma once

#include <windows.h>

namespace html::clipboard {

class clipboard_opening {
public:
  clipboard_opening() : open_(OpenClipboard(nullptr) != FALSE) {}
  ~clipboard_opening() {
    if (open_) CloseClipboard();
  }
  clipboard_opening(const clipboard_opening&) = delete;
  clipboard_opening& operator=(const clipboard_opening&) = delete;
  bool is_open() const { return open_; }

private:
  bool open_;
};

}  // namespace html::clipboard
