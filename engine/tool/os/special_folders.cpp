// Standard folders from the shell: CSIDL folders through SHGetSpecialFolderPathW, and the
// Downloads known folder through SHGetKnownFolderPath where the system has it.
#include "tool/os/special_folders.h"

#include <ole.h>
#include <shell.h>

#include "tool/text/string.h"
#include "tool/os/system_functions.h"

namespace tool {

namespace {

// Turns folder names into numbers and numbers into paths. A name is looked up in folder_names,
// where several spellings may share a number, and the number then indexes folder_csidl. The two
// tables must therefore agree: an entry inserted in the middle of folder_csidl would shift the
// later folders. Downloads takes its own route through a function bound at run time.
constexpr int downloads = 5;

struct folder_name {
  const char* name;
  int folder;
};

constexpr folder_name folder_names[] = {
    {"applications", 1}, {"appdata", 2},   {"appData", 2},        {"USER_APPDATA", 2}, {"home", 3},
    {"USER_HOME", 3},    {"desktop", 4},   {"downloads", 5},      {"DOWNLOADS", 5},    {"documents", 6},
    {"USER_DOCUMENTS", 6}, {"music", 7},   {"videos", 8},         {"pictures", 9},     {"root", 10},
};

// The shell folder of each number.
constexpr int folder_csidl[] = {
    CSIDL_DESKTOP, CSIDL_PROGRAM_FILES, CSIDL_APPDATA,    CSIDL_PROFILE,    CSIDL_DESKTOPDIRECTORY, -1,
    CSIDL_PERSONAL, CSIDL_MYMUSIC,      CSIDL_MYVIDEO,    CSIDL_MYPICTURES, CSIDL_DRIVES,
};

// Null keeps an unknown name apart from a known one, which the 0 of special_folder_id can't do.
const folder_name* find_folder_name(chars name) {
  for (const folder_name& f : folder_names)
    if (name == chars(f.name)) return &f;
  return nullptr;
}

ustring downloads_path() {
  auto& known_folder_path = system_functions::sh_get_known_folder_path();
  PWSTR path = nullptr;
  if (!known_folder_path.bind() || known_folder_path(FOLDERID_Downloads, KF_FLAG_DEFAULT, nullptr, &path) < 0) {
    // The caller frees the path even when the call fails; if the function wasn't bound, path is
    // still null, which CoTaskMemFree accepts.
    CoTaskMemFree(path);
    return ustring();
  }
  ustring result(path);
  CoTaskMemFree(path);
  return result;
}

}  // namespace

int special_folder_id(chars name) {
  const folder_name* f = find_folder_name(name);
  return f ? f->folder : 0;
}

bool is_special_folder_name(chars name) { return find_folder_name(name) != nullptr; }

ustring special_folder_path(int folder) {
  // This must come before the table lookup, where slot 5 holds only -1.
  if (folder == downloads) return downloads_path();
  if (folder < 0 || folder >= int(sizeof folder_csidl / sizeof folder_csidl[0])) return ustring();
  char16_t path[MAX_PATH];
  // FALSE asks the shell not to create a folder that doesn't exist.
  if (!SHGetSpecialFolderPathW(nullptr, path, folder_csidl[folder], FALSE)) return ustring();
  ustring result(path);
  result.replace_char(u'\\', u'/');
  return result;
}

}  // namespace tool
