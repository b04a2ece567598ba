// The temporary file is made by the system in the target's own folder, so that the final
// rename never crosses devices, and is written in chunks that fit a single WriteFile call.
#include "tool/os/replace_file.h"

#include <windows.h>

#include <algorithm>

#include "tool/text/string.h"
#include "tool/text/string_convert.h"

namespace tool {
namespace {

wchars folder_part(wchars path) {
  for (size_t i = path.length; i-- > 0;)
    if (path[i] == u'/' || path[i] == u'\\') return wchars(path.start, i ? i : 1);
  return wchars(u".");
}

bool write_whole(HANDLE file, bytes data) {
  constexpr size_t chunk = size_t(1) << 30;
  while (data.length) {
    DWORD count = DWORD(std::min(data.length, chunk)), written = 0;
    if (!WriteFile(file, data.start, count, &written, nullptr) || written != count) return false;
    data.prune(count);
  }
  return true;
}

bool write_flushed(const ustring& path, bytes data) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool done = write_whole(file, data) && FlushFileBuffers(file);
  return CloseHandle(file) && done;
}

}  // namespace

bool save_file_replacing(wchars path, bytes data) {
  if (path.empty()) return false;
  string folder;
  wide_to_ansi(folder, folder_part(path));
  char temporary_name[MAX_PATH];
  if (!GetTempFileNameA(folder.c_str(), "sav", 0, temporary_name)) return false;
  ustring temporary;
  ansi_to_wide(temporary, temporary_name);
  ustring target(path);
  bool saved = write_flushed(temporary, data) &&
               MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!saved) DeleteFileA(temporary_name);
  return saved;
}

}  // namespace tool
