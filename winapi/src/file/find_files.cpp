// FindFirstFileW/FindNextFileW over a directory listing, matching the last path component with
// Windows wildcards ('*' any run, '?' one character, "*.*" everything), ignoring letter case.
#include <dirent.h>
#include <sys/stat.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/last_error.h"
#include "base/path.h"
#include "base/text.h"
#include "file/file_status.h"
#include "fileapi.h"
#include "kernel/kernel_object.h"
#include "winerror.h"

namespace {

// Folding works on single UTF-16 units, so the halves of a surrogate pair are compared unchanged.
bool same_letter(char16_t a, char16_t b) { return u_foldCase(a, U_FOLD_CASE_DEFAULT) == u_foldCase(b, U_FOLD_CASE_DEFAULT); }

bool matches(std::u16string_view name, std::u16string_view pattern) {
  // Iterative matching with one backtrack point for the last '*'.
  size_t n = 0, p = 0, star = std::u16string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || same_letter(pattern[p], name[n]))) {
      ++n, ++p;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      resume = n;
    } else if (star != std::u16string_view::npos) {
      // On a mismatch the last '*' takes one more character and matching restarts just after it.
      // With "*.txt" and "a.b.txt", the try at the first dot fails on 'b', and the star grows
      // until it covers "a.b".
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && (pattern[p] == u'*' || pattern[p] == u'.' || pattern[p] == u'?')) ++p;
  // The name is used up, so the rest of the pattern may hold only '*', '.' and '?'. This lets
  // "*.*" match "README": the star takes the whole name and ".*" is skipped.
  return p == pattern.size();
}

// The names are fixed when the search starts, but each record is read from disk only when its turn
// comes.
class file_search : public winapi::kernel_object {
 public:
  std::string folder;  // POSIX, with a trailing '/'
  std::vector<std::u16string> names;
  size_t next = 0;

  bool fill_next(WIN32_FIND_DATAW& data) {
    while (next < names.size()) {
      // The index moves before the record is read, so a name that fails, such as a file deleted
      // since the listing or a broken link, is passed over and not tried again.
      const std::u16string& name = names[next++];
      if (winapi::fill_find_data(folder + winapi::to_utf8(name), name, data)) return true;
    }
    return false;
  }
};

bool has_wildcards(std::u16string_view text) { return text.find_first_of(u"*?") != std::u16string_view::npos; }

}  // namespace

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  if (!pattern || !data || !*pattern) return winapi::fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  std::u16string_view text(pattern);
  size_t cut = text.find_last_of(u"/\\");
  std::u16string_view folder = cut == std::u16string_view::npos ? u"." : text.substr(0, cut + 1);
  if (cut == std::u16string_view::npos && winapi::starts_with_drive(text)) folder = text.substr(0, 2);
  // Without a separator the folder is either "." or a drive of two characters, so its size tells
  // how much to drop: "C:*.txt" leaves "*.txt".
  std::u16string_view last = text.substr(cut == std::u16string_view::npos ? (folder.size() == 2 ? 2 : 0) : cut + 1);
  if (last.empty()) return winapi::fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);

  auto search = std::make_unique<file_search>();
  if (!winapi::to_posix_path(folder, search->folder)) return INVALID_HANDLE_VALUE;
  if (search->folder.empty() || search->folder.back() != '/') search->folder += '/';

  if (!has_wildcards(last)) {
    // A plain name skips the listing and is reported as the caller spelled it; fill_next then
    // finds out whether it exists.
    search->names.emplace_back(last);
  } else {
    DIR* listing = opendir(search->folder.c_str());
    if (!listing) return winapi::fail(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
    while (dirent* entry = readdir(listing)) {
      std::u16string name = winapi::to_utf16(entry->d_name);
      if (matches(name, last)) search->names.push_back(std::move(name));
    }
    closedir(listing);
    // readdir() promises no order; sorting makes the results repeatable, by UTF-16 unit value.
    std::sort(search->names.begin(), search->names.end());
  }
  // The first record is filled before a handle exists, so a search without results leaves nothing
  // for the caller to close.
  if (!search->fill_next(*data)) {
    struct stat folder_status;
    bool folder_exists = stat(search->folder.c_str(), &folder_status) == 0;
    return winapi::fail(folder_exists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
  }
  // The handle takes over the object from here, so the unique_ptr must let go of it.
  return winapi::open_handle(search.release());
}

BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data) {
  auto* search = winapi::object_of_kind<file_search>(find);
  if (!search) return FALSE;
  if (!data) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  return search->fill_next(*data) ? TRUE : winapi::fail(ERROR_NO_MORE_FILES, FALSE);
}

BOOL FindClose(HANDLE find) {
  // The kind is checked first so that a handle of another kind is not closed through this call.
  if (!winapi::object_of_kind<file_search>(find)) return FALSE;
  return winapi::close_handle(find) ? TRUE : FALSE;
}
