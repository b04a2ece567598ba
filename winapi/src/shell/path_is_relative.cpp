// PathIsRelativeW with the layer's path rules.
#include "base/path.h"
#include "shlwapi.h"

BOOL PathIsRelativeW(LPCWSTR path) {
  if (!path) return TRUE;
  return winapi::is_absolute_path(path) ? FALSE : TRUE;
}
