// The clipboard's text as a program reads it: empty when the clipboard cannot be opened or
// holds no text.
#pragma once

#include <string>

#include "windows.h"

namespace clipboard_test {

inline std::u16string clipboard_text() {
  std::u16string out;
  if (!OpenClipboard(nullptr)) return out;
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    out = static_cast<const char16_t*>(GlobalLock(h));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return out;
}

}  // namespace clipboard_test
