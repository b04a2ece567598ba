// Device information lists: a snapshot of the instance handles of one class, taken when the
// list is made.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "base/last_error.h"
#include "setupapi.h"
#include "setupapi/devices.h"
#include "winerror.h"

namespace {

// Hands out device lists as handles that are plain pointers to heap objects. Creating a list
// filters a copy of the device table by class and stores the place of each match. The set of open
// lists, guarded by one lock, tells a live handle from other values, so enumeration and
// destruction look the handle up there before they touch its memory. The identifier lookup needs
// no list: it reads a fresh copy of the table.
struct device_list {
  GUID class_guid;
  std::vector<DEVINST> members;
};

std::mutex lists_lock;
std::set<device_list*>& open_lists() {
  static auto* lists = new std::set<device_list*>;  // lists may be freed at exit
  return *lists;
}

}  // namespace

HDEVINFO SetupDiGetClassDevsW(const GUID* class_guid, LPCWSTR, HWND, DWORD) {
  if (!class_guid) return winapi::fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  auto* list = new device_list{*class_guid, {}};
  std::vector<winapi::setupapi::device> all = winapi::setupapi::devices();
  // Handles are places counted from 1, so the table's second device gets 2 and 0 stands for no
  // device.
  for (size_t i = 0; i < all.size(); ++i)
    if (std::memcmp(&all[i].class_guid, class_guid, sizeof(GUID)) == 0) list->members.push_back(DEVINST(i + 1));
  std::lock_guard<std::mutex> guard(lists_lock);
  open_lists().insert(list);
  return list;
}

BOOL SetupDiEnumDeviceInfo(HDEVINFO devices, DWORD index, PSP_DEVINFO_DATA data) {
  std::lock_guard<std::mutex> guard(lists_lock);
  auto* list = static_cast<device_list*>(devices);
  // The set compares the pointer's value alone; list may be dereferenced only after it is found
  // here.
  if (!open_lists().count(list)) return winapi::fail(ERROR_INVALID_HANDLE, FALSE);
  if (!data || data->cbSize != sizeof(SP_DEVINFO_DATA)) return winapi::fail(ERROR_INVALID_USER_BUFFER, FALSE);
  if (index >= list->members.size()) return winapi::fail(ERROR_NO_MORE_ITEMS, FALSE);
  data->ClassGuid = list->class_guid;
  data->DevInst = list->members[index];
  data->Reserved = 0;
  return TRUE;
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO devices) {
  std::lock_guard<std::mutex> guard(lists_lock);
  auto* list = static_cast<device_list*>(devices);
  if (!open_lists().erase(list)) return winapi::fail(ERROR_INVALID_HANDLE, FALSE);
  // The lock is still held, so no enumeration can be reading the list while it is freed.
  delete list;
  return TRUE;
}

CONFIGRET CM_Get_Device_IDW(DEVINST device, LPWSTR buffer, ULONG length, ULONG) {
  std::vector<winapi::setupapi::device> all = winapi::setupapi::devices();
  if (device == 0 || device > all.size()) return CR_NO_SUCH_DEVINST;
  const std::u16string& id = all[device - 1].instance_id;
  // The terminating zero needs room too: an identifier of 10 characters takes a length of at least
  // 11.
  if (!buffer || length < id.size() + 1) return CR_BUFFER_SMALL;
  std::copy(id.begin(), id.end(), buffer);
  buffer[id.size()] = 0;
  return CR_SUCCESS;
}
