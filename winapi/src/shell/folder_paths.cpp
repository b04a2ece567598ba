// SHGetFolderPathW, SHGetSpecialFolderPathW and SHGetKnownFolderPath over the user's folders.
// The computer's drives (CSIDL_DRIVES) are a virtual folder without a path, as on Windows.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "base/last_error.h"
#include "base/task_text.h"
#include "base/text.h"
#include "ole.h"
#include "shell.h"
#include "shell/user_folders.h"
#include "winerror.h"

// {374DE290-123F-4565-9164-39C4925E467B}
const KNOWNFOLDERID FOLDERID_Downloads = {0x374de290, 0x123f, 0x4565, {0x91, 0x64, 0x39, 0xc4, 0x92, 0x5e, 0x46, 0x7b}};

namespace {

// The folder of a CSIDL, or empty for one that has no path here.
std::string folder_of(int csidl) {
  switch (csidl) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: return winapi::user_folder("DESKTOP", "Desktop");
    case CSIDL_PERSONAL: return winapi::user_folder("DOCUMENTS", "Documents");
    case CSIDL_MYMUSIC: return winapi::user_folder("MUSIC", "Music");
    case CSIDL_MYVIDEO: return winapi::user_folder("VIDEOS", "Videos");
    case CSIDL_MYPICTURES: return winapi::user_folder("PICTURES", "Pictures");
    case CSIDL_APPDATA: return winapi::config_home();
    case CSIDL_LOCAL_APPDATA: return winapi::data_home();
    case CSIDL_PROFILE: return winapi::home_folder();
    case CSIDL_PROGRAM_FILES: return "/opt";
    // The empty string makes folder_path return E_FAIL; CSIDL_DRIVES ends up here as well.
    default: return "";
  }
}

// Converts a folder to UTF-16, creating it first when asked. The length must stay below MAX_PATH
// so that the zero fits too: with 260, a path of 259 characters passes and one of 260 fails.
HRESULT folder_path(const std::string& folder, bool create, std::u16string& path) {
  if (folder.empty()) return E_FAIL;
  if (create && !winapi::create_folders(folder)) return HRESULT_FROM_WIN32(winapi::error_from_errno(errno));
  path = winapi::to_utf16(folder);
  return path.size() < MAX_PATH ? S_OK : HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
}

}  // namespace

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR path) {
  if (!path) return E_INVALIDARG;
  // Emptied before the lookup, so a failing call leaves an empty string in the buffer.
  path[0] = 0;
  std::u16string found;
  // The flag bits share the integer with the CSIDL and must be masked off, or no case of the
  // switch would match.
  HRESULT result = folder_path(folder_of(folder & ~CSIDL_FLAG_MASK), folder & CSIDL_FLAG_CREATE, found);
  if (FAILED(result)) return result;
  // The function is given no buffer size, so the caller must provide MAX_PATH characters; the
  // limit in folder_path keeps the copy and its zero within that.
  std::copy(found.begin(), found.end(), path);
  path[found.size()] = 0;
  return S_OK;
}

BOOL SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int folder, BOOL create) {
  // The create argument travels as a flag bit inside folder, which lets SHGetFolderPathW do all
  // the work, the null check of path included.
  return SUCCEEDED(SHGetFolderPathW(owner, folder | (create ? CSIDL_FLAG_CREATE : 0), nullptr, 0, path)) ? TRUE : FALSE;
}

HRESULT SHGetKnownFolderPath(REFKNOWNFOLDERID folder, DWORD flags, HANDLE, PWSTR* path) {
  if (!path) return E_INVALIDARG;
  *path = nullptr;
  // Downloads is the one identifier accepted; for others the caller gets an error and the null
  // already stored in *path.
  if (std::memcmp(&folder, &FOLDERID_Downloads, sizeof(GUID)) != 0) return E_INVALIDARG;
  std::u16string found;
  HRESULT result = folder_path(winapi::user_folder("DOWNLOAD", "Downloads"), flags & KF_FLAG_CREATE, found);
  if (FAILED(result)) return result;
  *path = winapi::task_text(found);
  // The text is a separate allocation that passes to the caller; a null one is reported as lack of
  // memory.
  return *path ? S_OK : E_OUTOFMEMORY;
}
