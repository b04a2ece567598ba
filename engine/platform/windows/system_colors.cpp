// The accent colour: the desktop window manager's values in the registry on Windows 8.1 and
// later, its colorization colour on older systems, the highlight colour without either; kept
// until the system's settings change.
#include <atomic>

#include <syscolor.h>
#include <winreg.h>

#include "gool/system_colors.h"
#include "platform/windows/application.h"
#include "platform/windows/backend_choice.h"
#include "platform/windows/system_functions.h"
#include "tool/os/os_version.h"

namespace mswin {

namespace {

constexpr int windows_8_1_code = 0x141;
constexpr uint32_t accent_color_code = gool::system_color_tag + gool::system_color_accent;

std::atomic<uint32_t> cached_accent{0};

// The key is opened once, on first need, and closed at exit.
struct dwm_key {
  HKEY key = nullptr;
  dwm_key() {
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Microsoft\\Windows\\DWM", 0, KEY_READ | KEY_WOW64_64KEY, &key) !=
        ERROR_SUCCESS)
      key = nullptr;
  }
  ~dwm_key() {
    if (key) RegCloseKey(key);
  }
};

HKEY accent_dwm_key() {
  static dwm_key opened;
  return opened.key;
}

bool read_dword(HKEY key, const char16_t* name, DWORD& out) {
  DWORD type = 0, size = sizeof(out);
  return RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(&out), &size) == ERROR_SUCCESS &&
         type == REG_DWORD;
}

uint32_t opaque(uint32_t argb) { return argb | 0xFF000000u; }

// COLORREF is 0x00BBGGRR.
uint32_t from_colorref(DWORD ref) { return gool::make_argb(uint8_t(ref), uint8_t(ref >> 8), uint8_t(ref >> 16)); }

uint32_t highlight_color() { return from_colorref(GetSysColor(COLOR_HIGHLIGHT)); }

}  // namespace

uint32_t accent_color_for(int os_code) {
  HKEY key = accent_dwm_key();
  if (key && os_code >= windows_8_1_code) {
    DWORD value = 0;
    // "AccentColor" is 0xAABBGGRR, "ColorizationColor" 0xAARRGGBB.
    if (read_dword(key, u"AccentColor", value) && value != 0) return from_colorref(value & 0xFFFFFF);
    if (read_dword(key, u"ColorizationColor", value)) return opaque(value);
    return highlight_color();
  }
  auto& colorization = system_functions::dwm_get_colorization_color();
  DWORD color = 0;
  BOOL opaque_blend = FALSE;
  if (colorization.bind() && SUCCEEDED(colorization(&color, &opaque_blend))) return opaque(color);
  return highlight_color();
}

uint32_t accent_color() {
  if (uint32_t cached = cached_accent.load(std::memory_order_acquire)) return cached;
  tool::auto_lock guard(application_lock());
  if (uint32_t cached = cached_accent.load(std::memory_order_acquire)) return cached;
  uint32_t computed = accent_color_for(tool::get_os_version());
  cached_accent.store(computed, std::memory_order_release);
  return computed;
}

void reset_accent_color() { cached_accent.store(0, std::memory_order_release); }

uint32_t resolve_system_color(uint32_t code) {
  return code == accent_color_code ? accent_color() : gool::default_system_color(code);
}

}  // namespace mswin
