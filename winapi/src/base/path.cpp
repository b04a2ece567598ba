// Path translation between the Windows forms the engine uses and POSIX paths.
#include "base/path.h"

#include <unistd.h>

#include <vector>

#include "base/last_error.h"
#include "base/text.h"
#include "winerror.h"

namespace winapi {
namespace {

constexpr std::u16string_view file_scheme = u"file://";

std::u16string_view without_file_scheme(std::u16string_view path) {
  if (path.size() > file_scheme.size() && path.substr(0, file_scheme.size()) == file_scheme &&
      path[file_scheme.size()] == u'/')
    path.remove_prefix(file_scheme.size());
  return path;
}

bool is_c_drive(char16_t letter) { return letter == u'C' || letter == u'c'; }

std::u16string current_directory() {
  std::vector<char> buffer(4096);
  while (!getcwd(buffer.data(), buffer.size())) {
    // ERANGE means the buffer was too short, so it doubles; any other failure, such as a deleted
    // folder, falls back to the root.
    if (errno != ERANGE) return u"/";
    buffer.resize(buffer.size() * 2);
  }
  return to_utf16(buffer.data());
}

// Splits at either separator, dropping empty and "." segments and applying "..".
std::vector<std::u16string_view> resolved_segments(std::u16string_view path) {
  // The segments are views into the argument's characters, which must outlive them.
  std::vector<std::u16string_view> segments;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !is_separator(path[end])) ++end;
    std::u16string_view segment = path.substr(start, end - start);
    if (segment == u"..") {
      // At the root ".." has nothing to remove and is ignored, so no path climbs above "/".
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != u".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  return segments;
}

}  // namespace

bool is_separator(char16_t c) { return c == u'/' || c == u'\\'; }

bool starts_with_drive(std::u16string_view path) {
  return path.size() >= 2 && path[1] == u':' &&
         ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'));
}

bool is_absolute_path(std::u16string_view path) {
  return (!path.empty() && is_separator(path[0])) || starts_with_drive(path);
}

// Only the form changes here: a relative path stays relative, and "." and ".." are left for the
// system to resolve.
bool to_posix_path(std::u16string_view path, std::string& posix) {
  path = without_file_scheme(path);
  if (starts_with_drive(path)) {
    if (!is_c_drive(path[0])) return fail(ERROR_PATH_NOT_FOUND, false);
    path.remove_prefix(2);
    if (path.empty() || !is_separator(path[0])) {
      posix = "/" + to_utf8(path);  // "C:x" is relative to the root, the only folder of drive C
      return true;
    }
  }
  std::u16string converted(path);
  for (char16_t& c : converted)
    if (c == u'\\') c = u'/';
  posix = to_utf8(converted);
  return true;
}

bool absolute_path(std::u16string_view path, std::u16string& absolute) {
  path = without_file_scheme(path);
  std::u16string base;
  if (starts_with_drive(path)) {
    if (!is_c_drive(path[0])) return fail(ERROR_PATH_NOT_FOUND, false);
    // With the drive gone, base stays empty, so "C:x" becomes "/x" whatever the current directory
    // is.
    path.remove_prefix(2);
  } else if (path.empty() || !is_separator(path[0])) {
    base = current_directory();
  }
  // An empty base or a leading separator only adds empty segments, which are dropped. From
  // "/home/u", "..\a\.\b" joins to "/home/u/..\a\.\b" and resolves to "/home/a/b".
  std::u16string joined = base + u"/" + std::u16string(path);
  absolute.clear();
  for (std::u16string_view segment : resolved_segments(joined)) {
    absolute += u'/';
    absolute += segment;
  }
  // One test covers both cases, so "C:\" gives "/" and not "//".
  if (absolute.empty() || (!path.empty() && is_separator(path.back()))) absolute += u'/';
  return true;
}

}  // namespace winapi
