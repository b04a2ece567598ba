// DragQueryFileW over a DROPFILES block of global memory: the names are found by walking
// from the list's offset to the end of the block, never past it.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/text.h"
#include "shellapi.h"
#include "winbase.h"

namespace {

// The names of the list, or none when the header or the offset lies outside the block.
std::vector<std::u16string> dropped_names(HDROP drop) {
  std::vector<std::u16string> names;
  auto* bytes = static_cast<const uint8_t*>(GlobalLock(drop));
  if (!bytes) return names;
  size_t size = GlobalSize(drop);
  DROPFILES header;
  if (size >= sizeof header) {
    std::memcpy(&header, bytes, sizeof header);
    size_t at = header.pFiles;
    while (at < size) {
      std::u16string name;
      bool ended = false;
      if (header.fWide) {
        for (; at + 1 < size; at += 2) {
          char16_t c = char16_t(bytes[at] | bytes[at + 1] << 8);
          if (!c) {
            at += 2;
            ended = true;
            break;
          }
          name.push_back(c);
        }
      } else {
        const char* text = reinterpret_cast<const char*>(bytes + at);
        size_t length = strnlen(text, size - at);
        ended = at + length < size;
        name = winapi::to_utf16(std::string_view(text, length));
        at += length + 1;
      }
      if (!ended || name.empty()) break;
      names.push_back(std::move(name));
    }
  }
  GlobalUnlock(drop);
  return names;
}

}  // namespace

UINT DragQueryFileW(HDROP drop, UINT file, LPWSTR buffer, UINT size) {
  std::vector<std::u16string> names = dropped_names(drop);
  if (file == 0xFFFFFFFFu) return UINT(names.size());
  if (file >= names.size()) return 0;
  const std::u16string& name = names[file];
  if (!buffer) return UINT(name.size());
  if (!size) return 0;
  UINT n = UINT(std::min<size_t>(name.size(), size - 1));
  std::copy_n(name.data(), n, buffer);
  buffer[n] = 0;
  return n;
}
