// DragQueryFileW over a DROPFILES block of global memory: the names are found by walking from
// the list's offset to the end of the block, never past it. Callers ask for the names one after
// another, so each thread remembers where its last name of a block began, and a query for that
// name or a later one walks on from there: reading a list of n names costs n steps, not n².
#include <algorithm>
#include <cstring>
#include <string>

#include "base/text.h"
#include "shellapi.h"
#include "winbase.h"

namespace {

// A name of the list: where it starts, and where the next one does; false at the end of the
// list (an empty name, or a name that runs to the end of the block without its zero).
bool dropped_name_at(const uint8_t* bytes, size_t size, bool wide, size_t at, std::u16string* name, size_t& next) {
  if (wide) {
    size_t end = at;
    while (end + 1 < size && (bytes[end] | bytes[end + 1])) end += 2;
    if (end + 1 >= size || end == at) return false;
    if (name)
      for (size_t i = at; i < end; i += 2) name->push_back(char16_t(bytes[i] | bytes[i + 1] << 8));
    next = end + 2;
    return true;
  }
  if (at >= size) return false;
  const char* text = reinterpret_cast<const char*>(bytes + at);
  size_t length = strnlen(text, size - at);
  if (length == 0 || at + length >= size) return false;
  if (name) *name = winapi::to_utf16(std::string_view(text, length));
  next = at + length + 1;
  return true;
}

// Where this thread's last query of a block found its name.
struct drop_resume_point {
  HDROP drop = nullptr;
  size_t size = 0;
  UINT index = 0;
  size_t offset = 0;
};
thread_local drop_resume_point resume;

// Name `file` of the list (the count of names for 0xFFFFFFFF); false when there is no such name.
bool dropped_name(HDROP drop, UINT file, std::u16string* name, UINT& count) {
  auto* bytes = static_cast<const uint8_t*>(GlobalLock(drop));
  if (!bytes) return false;
  size_t size = GlobalSize(drop);
  DROPFILES header{};
  bool found = false;
  count = 0;
  if (size >= sizeof header) {
    std::memcpy(&header, bytes, sizeof header);
    bool again = resume.drop == drop && resume.size == size && resume.index <= file;
    UINT index = again ? resume.index : 0;
    size_t at = again ? resume.offset : header.pFiles;
    size_t next = 0;
    while (dropped_name_at(bytes, size, header.fWide, at, index == file ? name : nullptr, next)) {
      if (index == file) {
        resume = {drop, size, index, at};
        found = true;
        break;
      }
      ++index;
      at = next;
    }
    count = index;
  }
  GlobalUnlock(drop);
  return found;
}

}  // namespace

UINT DragQueryFileW(HDROP drop, UINT file, LPWSTR buffer, UINT size) {
  std::u16string name;
  UINT count = 0;
  if (file == 0xFFFFFFFFu) {
    dropped_name(drop, file, nullptr, count);
    return count;
  }
  if (!dropped_name(drop, file, &name, count)) return 0;
  if (!buffer) return UINT(name.size());
  if (!size) return 0;
  UINT n = UINT(std::min<size_t>(name.size(), size - 1));
  std::copy_n(name.data(), n, buffer);
  buffer[n] = 0;
  return n;
}
