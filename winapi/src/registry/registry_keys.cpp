// RegOpenKeyExW, RegQueryValueExW and RegCloseKey over the in-process store. An open key is a
// handle to its name; handles are checked, so a stale one fails instead of being read.
#include <cstring>
#include <mutex>
#include <set>

#include "registry/registry_store.h"
#include "winerror.h"
#include "winreg.h"

namespace {

// A key by its root and its path below the root.
struct open_key {
  HKEY root;
  std::u16string path;
};

std::mutex handles_lock;
std::set<open_key*>* handles = new std::set<open_key*>;  // never destroyed: keys may close at exit

bool is_root(HKEY key) { return key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE; }

// The key given as a root or an open key; false when it is neither.
bool find_key(HKEY key, open_key& out) {
  if (is_root(key)) {
    out = {key, u""};
    return true;
  }
  std::lock_guard<std::mutex> guard(handles_lock);
  auto* k = reinterpret_cast<open_key*>(key);
  if (!handles->count(k)) return false;
  out = *k;
  return true;
}

}  // namespace

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR sub_key, DWORD options, REGSAM desired, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (desired & ~REGSAM(KEY_READ | KEY_WOW64_64KEY)) return ERROR_ACCESS_DENIED;
  open_key parent;
  if (!find_key(key, parent)) return ERROR_INVALID_HANDLE;
  auto* opened = new open_key{parent.root, parent.path + u"\\" + (sub_key ? sub_key : u"")};
  if (!winapi::registry::key_exists(winapi::registry::key_name(opened->root, opened->path))) {
    delete opened;
    return ERROR_FILE_NOT_FOUND;
  }
  std::lock_guard<std::mutex> guard(handles_lock);
  handles->insert(opened);
  *result = reinterpret_cast<HKEY>(opened);
  return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR value_name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                         LPDWORD data_size) {
  if (reserved || (data && !data_size)) return ERROR_INVALID_PARAMETER;
  open_key k;
  if (!find_key(key, k)) return ERROR_INVALID_HANDLE;
  winapi::registry::stored_value value;
  if (!winapi::registry::read_value(winapi::registry::key_name(k.root, k.path), value_name ? value_name : u"", value))
    return ERROR_FILE_NOT_FOUND;
  if (type) *type = value.type;
  if (!data_size) return ERROR_SUCCESS;
  DWORD room = *data_size;
  *data_size = DWORD(value.data.size());
  if (!data) return ERROR_SUCCESS;
  if (room < value.data.size()) return ERROR_MORE_DATA;
  std::memcpy(data, value.data.data(), value.data.size());
  return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key) {
  if (is_root(key)) return ERROR_SUCCESS;
  auto* k = reinterpret_cast<open_key*>(key);
  {
    std::lock_guard<std::mutex> guard(handles_lock);
    if (!handles->erase(k)) return ERROR_INVALID_HANDLE;
  }
  delete k;
  return ERROR_SUCCESS;
}
