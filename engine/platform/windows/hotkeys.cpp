// The window's system hot keys (RegisterHotKey with the engine's key code and modifier flags,
// never repeating while held) and the flashing of its taskbar button.
#include "api/key_codes.h"
#include "platform/windows/window.h"

namespace mswin {

namespace {

constexpr uint32_t hotkey_ctrl = 0x1, hotkey_shift = 0x2, hotkey_alt = 0x4, hotkey_win = 0x10;
constexpr UINT flash_count = 1000;

UINT hotkey_modifiers(uint32_t flags) {
  UINT m = MOD_NOREPEAT;
  if (flags & hotkey_alt) m |= MOD_ALT;
  if (flags & hotkey_ctrl) m |= MOD_CONTROL;
  if (flags & hotkey_shift) m |= MOD_SHIFT;
  if (flags & hotkey_win) m |= MOD_WIN;
  return m;
}

}  // namespace

uint32_t window::register_hotkey(uint32_t id, int32_t key_code, uint32_t modifiers) {
  if (!hwnd || key_code == 0 || key_code != int16_t(key_code)) return 0;
  unsigned vk = engine_api::virtual_key_of(int16_t(key_code));
  if (vk == 0) return 0;
  return RegisterHotKey(hwnd, int(id), hotkey_modifiers(modifiers), vk) ? id : 0;
}

bool window::unregister_hotkey(uint32_t registration) {
  return hwnd && UnregisterHotKey(hwnd, int(registration)) != FALSE;
}

bool window::flash_window(int kind) {
  FLASHWINFO f{sizeof f, hwnd, FLASHW_STOP, 0, 0};
  if (kind == 1 || kind == 2) {
    f.dwFlags = (kind == 1 ? FLASHW_TRAY : FLASHW_ALL) | FLASHW_TIMER;
    f.uCount = flash_count;
  }
  return FlashWindowEx(&f) != FALSE;
}

}  // namespace mswin
