// Paths through the system's own resolution (GetFullPathNameW, _wsplitpath_s), with every
// backslash turned into "/" on the way out.
#include "tool/os/paths.h"

#include <crtpath.h>
#include <fileapi.h>
#include <libloaderapi.h>
#include <shlwapi.h>

#include "tool/containers/array.h"

namespace tool {

namespace {

// The zero-terminated copy the system functions take.
ustring terminated(wchars path) { return ustring(path); }

ustring forward_slashes(ustring s) {
  s.replace_char(u'\\', u'/');
  return s;
}

bool ends_with_separator(wchars path) { return !path.empty() && (path.last() == u'/' || path.last() == u'\\'); }

}  // namespace

// "C:\a\b.tar.gz" splits into "C:", "\a\", "b.tar" and ".gz". Separators stay as the input has
// them; home_path converts them after joining.
path_parts split_path(wchars path) {
  char16_t drive[_MAX_DRIVE], folder[_MAX_DIR], name[_MAX_FNAME], extension[_MAX_EXT];
  path_parts parts;
  if (_wsplitpath_s(terminated(path).c_str(), drive, _MAX_DRIVE, folder, _MAX_DIR, name, _MAX_FNAME, extension,
                    _MAX_EXT) != 0)
    return parts;
  parts.drive = drive;
  parts.folder = folder;
  parts.file_name = name;
  parts.extension = extension;
  return parts;
}

ustring full_path(wchars path) {
  ustring input = terminated(path);
  array<char16_t> buffer(MAX_PATH);
  DWORD length = GetFullPathNameW(input.c_str(), DWORD(buffer.length()), buffer.data(), nullptr);
  // On success the length leaves out the terminating zero and so is below the buffer's size. A
  // path of 300 characters answers 301 to the first call, and the buffer grows to that.
  if (length >= buffer.length()) {  // too small: the answer is the size it needs
    buffer.resize(length);
    length = GetFullPathNameW(input.c_str(), DWORD(buffer.length()), buffer.data(), nullptr);
  }
  // The second call can fail or need more room as well, for instance if the current directory
  // changed in between.
  if (length == 0 || length >= buffer.length()) return input;
  ustring result = forward_slashes(ustring(buffer.data(), length));
  // The caller's trailing separator is kept, and the check on the result avoids doubling it.
  if (ends_with_separator(path) && !result.to_slice().ends_with(wchars(u"/"))) result.append(u'/');
  return result;
}

bool path_is_relative(wchars path) { return PathIsRelativeW(terminated(path).c_str()) != FALSE; }

ustring home_path(wchars path) {
  // This return skips forward_slashes, so an absolute path keeps its backslashes.
  if (!path_is_relative(path)) return ustring(path);
  constexpr DWORD module_buffer = 2048;
  array<char16_t> module(module_buffer);
  DWORD length = GetModuleFileNameW(nullptr, module.data(), module_buffer);
  if (length >= module_buffer) length = module_buffer - 1;
  path_parts parts = split_path(wchars(module.data(), length));
  // The folder ends with its separator, so none is added: "res/a.htm" beside "C:\app\tool.exe"
  // becomes "C:/app/res/a.htm".
  ustring result = parts.drive;
  result.append(parts.folder);
  result.append(path);
  return forward_slashes(result);
}

bool file_exists(wchars path) {
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(terminated(path).c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return false;
  // The search handle is needed only for the attributes already in found.
  FindClose(find);
  return !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace tool
