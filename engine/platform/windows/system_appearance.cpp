// The system's appearance for media queries: from Windows 10 on, transparency and the light
// or dark theme from the user's settings (the window colour's luminance without them) and
// whether window decorations take the accent colour.
#include "platform/windows/system_appearance.h"

#include <windows.h>
#include <winreg.h>

namespace mswin {

namespace {

constexpr int before_windows_10 = 0x14F;
constexpr DWORD registry_unset = 0xFFFFFFFF;

void set_flag(html::media_var_table& t, const char16_t* name, bool on) {
  t.set(tool::ustring(name), tool::value::make_bool(on));
}
void set_ambience(html::media_var_table& t, bool light) {
  t.set(tool::ustring(u"ui-ambience"), tool::value::make_string(tool::wchars(light ? u"light" : u"dark")));
}

// A set (not 0xFFFFFFFF) DWORD value of the key.
bool read_setting(HKEY key, const char16_t* name, DWORD& out) {
  DWORD type = 0, size = sizeof out;
  return RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&out), &size) == ERROR_SUCCESS &&
         out != registry_unset;
}

HKEY open_user_key(const char16_t* path) {
  HKEY key = nullptr;
  return RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ | KEY_WOW64_64KEY, &key) == ERROR_SUCCESS ? key : nullptr;
}

}  // namespace

void set_system_appearance(html::media_var_table& t, bool composition, int os_version) {
  if (os_version <= before_windows_10) {
    set_flag(t, u"ui-blurbehind", false);
    set_ambience(t, true);
    return;
  }
  DWORD window = GetSysColor(COLOR_WINDOW);
  uint32_t luminance = (window & 0xFF) * 77 + ((window >> 8) & 0xFF) * 151 + ((window >> 16) & 0xFF) * 28;
  bool blur = composition, light = luminance >= 0x8000;
  DWORD value = 0;
  if (HKEY personalize = open_user_key(u"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize")) {
    if (read_setting(personalize, u"EnableTransparency", value)) blur = value != 0;
    if (read_setting(personalize, u"AppsUseLightTheme", value)) light = value != 0;
    RegCloseKey(personalize);
  }
  set_flag(t, u"ui-blurbehind", blur);
  set_ambience(t, light);
  if (HKEY dwm = open_user_key(u"Software\\Microsoft\\Windows\\DWM")) {
    DWORD type = 0, size = sizeof value;
    bool accented = RegQueryValueExW(dwm, u"ColorPrevalence", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size) ==
                        ERROR_SUCCESS &&
                    value != 0;
    set_flag(t, u"ui-accented-window-decoration", accented);
    RegCloseKey(dwm);
  }
}

}  // namespace mswin
