// The older folder browser. Its item list holds one item, the folder's UTF-16 path with its
// NUL, and then the zero that ends the list.
#include <algorithm>
#include <cstring>

#include "base/text.h"
#include "comdlg/dialog_requests.h"
#include "ole.h"
#include "shlobj.h"

namespace winapi::comdlg {
namespace {

// Turns a chosen folder into an item list and reads such a list back into a path. Browsing asks
// for the folder, writes its last name into the caller's buffer and returns the list, which the
// caller frees with CoTaskMemFree. Reading back relies on the layout written here and looks at the
// first item only.
PIDLIST_ABSOLUTE item_list_of(const std::u16string& path) {
  size_t path_bytes = (path.size() + 1) * sizeof(char16_t);
  // The size counts its own two bytes: "C:\a" takes 10 bytes with its NUL, so the item is 12 and
  // the allocation 14.
  size_t item_bytes = sizeof(USHORT) + path_bytes;
  if (item_bytes > 0xFFFF) return nullptr;
  auto* bytes = static_cast<BYTE*>(CoTaskMemAlloc(item_bytes + sizeof(USHORT)));
  if (!bytes) return nullptr;
  USHORT size = USHORT(item_bytes), end = 0;
  std::memcpy(bytes, &size, sizeof size);
  std::memcpy(bytes + sizeof size, path.c_str(), path_bytes);
  std::memcpy(bytes + item_bytes, &end, sizeof end);
  return reinterpret_cast<PIDLIST_ABSOLUTE>(bytes);
}

void write_display_name(LPWSTR out, const std::u16string& path) {
  if (!out) return;
  size_t slash = path.find_last_of(u"/\\");
  // A path that ends in a separator, such as "/", has no last name and is shown whole.
  std::u16string name = slash == std::u16string::npos || slash + 1 == path.size() ? path : path.substr(slash + 1);
  // The caller passes no length; its buffer is taken to hold MAX_PATH characters.
  name.resize(std::min<size_t>(name.size(), MAX_PATH - 1));
  std::copy(name.begin(), name.end(), out);
  out[name.size()] = u'\0';
}

}  // namespace
}  // namespace winapi::comdlg

PIDLIST_ABSOLUTE SHBrowseForFolderW(BROWSEINFOW* info) {
  using namespace winapi::comdlg;
  if (!info) return nullptr;
  dialog_request request;
  request.owner = info->hwndOwner;
  request.kind = dialog_kind::browse;
  request.flags = info->ulFlags;
  if (info->lpszTitle) request.title.assign(info->lpszTitle, winapi::wide_length(info->lpszTitle));
  std::vector<std::u16string> paths = ask(request);
  if (paths.empty()) return nullptr;
  write_display_name(info->pszDisplayName, paths.front());
  return item_list_of(paths.front());
}

BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE list, LPWSTR path) {
  if (!list || !path) return FALSE;
  USHORT size = 0;
  std::memcpy(&size, list, sizeof size);
  // A size of 12 gives 5 characters, the NUL among them; an empty list has size 0 and gives none.
  size_t characters = size > sizeof(USHORT) ? (size - sizeof(USHORT)) / sizeof(char16_t) : 0;
  if (!characters || characters > MAX_PATH) {
    path[0] = u'\0';
    return FALSE;
  }
  std::memcpy(path, reinterpret_cast<const BYTE*>(list) + sizeof(USHORT), characters * sizeof(char16_t));
  // Ends the string even if the item's last character was not a NUL.
  path[characters - 1] = u'\0';
  return TRUE;
}
