// SHGetFileInfoW for the system icon index. Without SHGFI_USEFILEATTRIBUTES the file must
// exist and its own attributes decide; with it, the given attributes and the name do.
#include <cstring>

#include "base/last_error.h"
#include "fileapi.h"
#include "shell/file_icons.h"
#include "shell/system_image_lists.h"
#include "shellapi.h"
#include "winerror.h"

DWORD_PTR SHGetFileInfoW(LPCWSTR path, DWORD attributes, SHFILEINFOW* info, UINT info_size, UINT flags) {
  constexpr UINT known = SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX;
  if (!path || !info || info_size < sizeof(SHFILEINFOW) || !(flags & SHGFI_SYSICONINDEX) || (flags & ~known))
    return winapi::fail(ERROR_INVALID_PARAMETER, DWORD_PTR(0));
  if (!(flags & SHGFI_USEFILEATTRIBUTES)) {
    attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  }
  memset(info, 0, sizeof(SHFILEINFOW));
  info->iIcon = winapi::file_icon_index(path, attributes);
  info->dwAttributes = attributes;
  return reinterpret_cast<DWORD_PTR>(winapi::system_image_list(flags & SHGFI_SMALLICON ? SHIL_SMALL : SHIL_LARGE));
}
