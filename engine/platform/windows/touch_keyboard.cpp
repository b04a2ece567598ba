// Showing and closing the touch keyboard. The program's path is read from the registry once per
// process; its "%CommonProgramFiles%" is the 64-bit common program files folder.
#include "platform/windows/touch_keyboard.h"

#include <shell.h>
#include <windows.h>
#include <winreg.h>

#include <mutex>

#include "platform/windows/system_functions.h"
#include "tool/os/os_version.h"
#include "tool/text/ascii.h"

namespace mswin {

namespace {

// Starts the touch keyboard's program through the shell and closes it with a message to its
// window. Showing passes three gates in turn: the system version, has_hardware_keyboard and a
// non-empty path. The path goes from the registry through touch_expanded into a static that later
// calls share, so no set-up call is needed.
constexpr int touch_windows_8 = 0x140;
constexpr int touch_integrated = 0x1;  // NID_INTEGRATED_TOUCH
constexpr size_t touch_device_id_length = 200;
const char16_t touch_common_files_variable[] = u"%CommonProgramFiles%";
// What the variable names when the environment does not say.
const char16_t touch_common_files_folder[] = u"C:\\Program Files\\Common Files";

bool touch_starts_with(tool::wchars text, tool::wchars prefix) {
  if (text.length < prefix.length) return false;
  for (size_t i = 0; i < prefix.length; ++i)
    if (tool::ascii::to_lower(text[i]) != tool::ascii::to_lower(prefix[i])) return false;
  return true;
}

// The path with "%CommonProgramFiles%" put in.
tool::ustring touch_expanded(const tool::ustring& path) {
  tool::wchars p = path.to_slice();
  tool::wchars variable(touch_common_files_variable);
  size_t at = 0;
  while (at + variable.length <= p.length && !touch_starts_with(p.sub(at), variable)) ++at;
  if (at + variable.length > p.length) return path;
  WCHAR folder[261] = {};
  // A value that fits gives its length without the terminator, at most 260; a longer one gives the
  // size it needs, which is over 260, and a missing one gives 0. Both of those fall back to the
  // fixed folder.
  DWORD n = GetEnvironmentVariableW(u"CommonProgramW6432", folder, 261);
  tool::ustring out(p.sub(0, at));
  out.append(n > 0 && n <= 260 ? tool::wchars(folder, n) : tool::wchars(touch_common_files_folder));
  out.append(p.sub(at + variable.length));
  return out;
}

const tool::ustring& touch_keyboard_path() {
  // An empty path is kept too, so a failed registry read is not tried again in this process.
  static const tool::ustring path = touch_expanded(read_touch_keyboard_path());
  return path;
}

}  // namespace

tool::ustring read_touch_keyboard_path() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Classes\\CLSID\\{054AAE20-4BEA-4347-8A35-64A533254A9D}\\LocalServer32", 0,
                    KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
    return {};
  WCHAR buffer[260] = {};
  DWORD size = sizeof buffer;
  LSTATUS read = RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS) return {};
  // The registry does not promise a terminator, so the count is bounded by the bytes read: 22
  // bytes are 11 units, and a terminator in the last leaves n at 10.
  size_t n = 0;
  while (n < size / sizeof(WCHAR) && buffer[n]) ++n;
  return tool::ustring(buffer, n);
}

bool has_hardware_keyboard() {
  // Without integrated touch the answer is true, which makes show_touch_keyboard give up before it
  // looks at the path.
  if (!(GetSystemMetrics(SM_DIGITIZER) & touch_integrated)) return true;
  namespace sf = system_functions;
  if (!sf::setup_di_get_class_devs().bind() || !sf::setup_di_enum_device_info().bind()) return false;
  HDEVINFO devices = sf::setup_di_get_class_devs()(&GUID_DEVCLASS_KEYBOARD, nullptr, nullptr, DIGCF_PRESENT);
  if (devices == INVALID_HANDLE_VALUE) return false;
  bool found = false;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  // `found` is tested first, so a match ends the loop before another device is fetched; otherwise
  // it ends when the enumeration fails past the last device.
  for (DWORD i = 0; !found && sf::setup_di_enum_device_info()(devices, i, &device); ++i) {
    WCHAR id[touch_device_id_length + 1] = {};
    if (!sf::cm_get_device_id().bind() || sf::cm_get_device_id()(device.DevInst, id, touch_device_id_length, 0) != CR_SUCCESS)
      continue;
    tool::wchars text(id);
    // The test is on the start of the id, in either case: "HID\VID_1234" counts, "ROOT\KEYBOARD"
    // does not.
    found = touch_starts_with(text, u"ACPI") || touch_starts_with(text, u"HID\\VID");
  }
  // The list is the caller's to free.
  if (sf::setup_di_destroy_device_info_list().bind()) sf::setup_di_destroy_device_info_list()(devices);
  return found;
}

bool show_touch_keyboard() {
  if (tool::get_os_version() < touch_windows_8 || has_hardware_keyboard()) return false;
  const tool::ustring& path = touch_keyboard_path();
  if (path.is_empty()) return false;
  // ShellExecuteW reports success as a value above 32; lower values are error codes, not handles.
  return INT_PTR(ShellExecuteW(nullptr, u"", path.c_str(), nullptr, nullptr, SW_SHOW)) > 32;
}

void close_touch_keyboard() {
  if (tool::get_os_version() < touch_windows_8) return;
  HWND keyboard = FindWindowW(u"IPTip_Main_Window", nullptr);
  // Posted rather than sent, so the caller does not wait for the keyboard's process.
  if (keyboard && IsWindowEnabled(keyboard)) PostMessageW(keyboard, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace mswin
